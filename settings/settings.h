#pragma once

#include <cstdint>
#include <string>

namespace ruvize {

// Where the settings files live: the directory that was current when the program started.
// The application records it once at start; until then the main settings file is addressed
// relative to the current directory.
void setStartDirectory(const std::string &directory);
bool hasStartDirectory();

// The full path of a settings file in the start directory.
std::string settingsPath(const std::string &fileName);

inline constexpr const char *kMainSettingsFile = "zezerizo.ini";
inline constexpr const char *kOptionFile = "zorvlathe.ini";

// The main settings file, as the numeric settings address it.
std::string mainSettingsPath();

// A number from the main settings file: an empty or missing value gives the fallback, any
// other text is read as a decimal number (leading number only, as the classic conversion does).
double readSetting(const std::string &section, const std::string &key, double fallback);

// Stores the value as "%.6lf"; a failed write is not reported.
void writeSetting(const std::string &section, const std::string &key, double value);

// A text value of the main settings file (at most 299 characters are read).
std::string readSettingText(const std::string &section, const std::string &key,
                            const std::string &fallback);
void writeSettingText(const std::string &section, const std::string &key, const std::string &value);

struct Rgb {
    std::uint8_t red = 255;
    std::uint8_t green = 255;
    std::uint8_t blue = 255;
    friend bool operator==(const Rgb &, const Rgb &) = default;
};

enum class ColourSet { Traditional = 0, Windows = 1 };

// The colour set of this run, read once from the option file when the application starts.
ColourSet readColourSet();
void writeColourSet(ColourSet set);
void setCurrentColourSet(ColourSet set);
ColourSet currentColourSet();

// The drawing colour for an index in the current (or a given) colour set; indices outside the
// table are white.
Rgb colourOf(int index);
Rgb colourOf(int index, ColourSet set);

// The most blocks one run may execute (Defaults/maxblocks, default 100 million); a value that
// is not a count from 1 to 1e15 gives the default.
std::uint64_t readBlockBudget();
// A budget given for this process (the verbs' --max-blocks) replaces the stored one; 0 goes
// back to the stored one.
void setBlockBudgetOverride(std::uint64_t blocks);

// The simulation speed as a fraction of full speed (Defaults/verspeed, default 0.2).
double readSimulationSpeed();
void writeSimulationSpeed(double fraction);

} // namespace ruvize
