#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ruvize {

inline constexpr const char *kMainSettingsFile = "zezerizo.ini";
inline constexpr const char *kOptionFile = "zorvlathe.ini";

struct Rgb {
    std::uint8_t red = 255;
    std::uint8_t green = 255;
    std::uint8_t blue = 255;
    friend bool operator==(const Rgb &, const Rgb &) = default;
};

enum class ColourSet { Traditional = 0, Windows = 1 };

// The drawing colour for an index in a colour set; indices outside the table are white.
Rgb colourOf(int index, ColourSet set);

// The settings of one run: where its settings files live, the colour set it draws in and the
// block budget its command line gave. The program makes one (the windowed program at start, a
// verb for its run) and hands it to what reads or writes settings; nothing keeps one of its own.
class Settings {
public:
    // The files addressed relative to the current directory, as they are before the start
    // directory is known.
    Settings() = default;
    // The files in the given directory (empty: relative to the current one).
    explicit Settings(std::string startDirectory);
    // The directory that is current now, as the windowed program records it at start.
    static Settings inWorkingDirectory();

    const std::string &startDirectory() const { return startDirectory_; }

    // The full path of a settings file in the start directory.
    std::string settingsPath(const std::string &fileName) const;
    // The main settings file, as the numeric settings address it.
    std::string mainSettingsPath() const;

    // A number from the main settings file: an empty or missing value gives the fallback, any
    // other text is read as a decimal number (leading number only, as the classic conversion
    // does).
    double readSetting(const std::string &section, const std::string &key, double fallback) const;
    // Stores the value as "%.6lf"; a failed write is not reported. Each write replaces the file:
    // writes that belong together go through a SettingsBatch instead.
    void writeSetting(const std::string &section, const std::string &key, double value) const;

    // A text value of the main settings file (at most 299 characters are read).
    std::string readSettingText(const std::string &section, const std::string &key,
                                const std::string &fallback) const;
    void writeSettingText(const std::string &section, const std::string &key,
                          const std::string &value) const;
    // As readSettingText, but none when the file has no such key (an empty value is there).
    std::optional<std::string> findSettingText(const std::string &section,
                                               const std::string &key) const;

    // The colour set stored in the option file (Windows when none is).
    ColourSet readColourSet() const;
    void writeColourSet(ColourSet set) const;

    // The colour set this run draws in.
    ColourSet colourSet() const { return colourSet_; }
    void setColourSet(ColourSet set) { colourSet_ = set; }
    Rgb colourOf(int index) const { return ruvize::colourOf(index, colourSet_); }

    // The most blocks one run may execute: the budget given for this run, else
    // Defaults/maxblocks (default 100 million); a stored value that is not a count from 1 to
    // 1e15 gives the default.
    std::uint64_t readBlockBudget() const;
    // A budget given for this run (the verbs' --max-blocks) replaces the stored one; 0 goes
    // back to the stored one.
    void setBlockBudgetOverride(std::uint64_t blocks) { blockBudgetOverride_ = blocks; }

    // The simulation speed as a fraction of full speed (Defaults/verspeed, default 0.2).
    double readSimulationSpeed() const;
    void writeSimulationSpeed(double fraction) const;

private:
    std::string startDirectory_;
    ColourSet colourSet_ = ColourSet::Windows;
    std::uint64_t blockBudgetOverride_ = 0;
};

} // namespace ruvize
