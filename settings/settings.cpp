#include "settings/settings.h"

#include "settings/ini_file.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace ruvize {
namespace {

// Set once at start-up before any window exists; read from the one GUI thread afterwards.
std::string &startDirectory()
{
    static std::string directory;
    return directory;
}

ColourSet &colourSetOfRun()
{
    static ColourSet set = ColourSet::Windows;
    return set;
}

constexpr std::size_t kMaxSettingChars = 299;

struct ColourEntry {
    int index;
    Rgb windows;
    Rgb traditional;
};

constexpr std::array<ColourEntry, 7> kColourTable{{
    {0, {255, 0, 0}, {255, 255, 255}},
    {1, {0, 0, 255}, {128, 0, 0}},
    {2, {255, 255, 255}, {0, 0, 0}},
    {3, {0, 255, 0}, {255, 0, 0}},
    {5, {128, 128, 128}, {0, 0, 255}},
    {6, {0, 0, 255}, {0, 255, 0}},
    {8, {255, 0, 0}, {255, 0, 0}},
}};

} // namespace

void setStartDirectory(const std::string &directory)
{
    startDirectory() = directory;
}

bool hasStartDirectory()
{
    return !startDirectory().empty();
}

std::string settingsPath(const std::string &fileName)
{
    const std::string &directory = startDirectory();
    if (directory.empty())
        return "./" + fileName;
    if (directory.back() == '/')
        return directory + fileName;
    return directory + "/" + fileName;
}

std::string mainSettingsPath()
{
    return settingsPath(kMainSettingsFile);
}

std::string readSettingText(const std::string &section, const std::string &key,
                            const std::string &fallback)
{
    std::string text = readIniString(mainSettingsPath(), section, key, fallback);
    if (text.size() > kMaxSettingChars)
        text.resize(kMaxSettingChars);
    return text;
}

void writeSettingText(const std::string &section, const std::string &key, const std::string &value)
{
    // Settings writes are not reported: a read-only settings file keeps its values, and the
    // program runs on with the ones in memory.
    (void)writeIniString(mainSettingsPath(), section, key, value);
}

double readSetting(const std::string &section, const std::string &key, double fallback)
{
    const std::string text = readSettingText(section, key, "");
    if (text.empty())
        return fallback;
    return std::strtod(text.c_str(), nullptr);
}

void writeSetting(const std::string &section, const std::string &key, double value)
{
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%.6lf", value);
    writeSettingText(section, key, text.data());
}

ColourSet readColourSet()
{
    const std::string text = readIniString(settingsPath(kOptionFile), "Defaults", "colourset", "");
    if (text.empty())
        return ColourSet::Windows;
    return std::atoi(text.c_str()) == 0 ? ColourSet::Traditional : ColourSet::Windows;
}

void writeColourSet(ColourSet set)
{
    // Not reported, as for the other settings.
    (void)writeIniString(settingsPath(kOptionFile), "Defaults", "colourset",
                         set == ColourSet::Traditional ? "0" : "1");
}

void setCurrentColourSet(ColourSet set)
{
    colourSetOfRun() = set;
}

ColourSet currentColourSet()
{
    return colourSetOfRun();
}

Rgb colourOf(int index)
{
    return colourOf(index, currentColourSet());
}

Rgb colourOf(int index, ColourSet set)
{
    for (const ColourEntry &entry : kColourTable) {
        if (entry.index == index)
            return set == ColourSet::Windows ? entry.windows : entry.traditional;
    }
    return Rgb{};
}

namespace {
std::uint64_t blockBudgetOverride = 0;
} // namespace

void setBlockBudgetOverride(std::uint64_t blocks)
{
    blockBudgetOverride = blocks;
}

std::uint64_t readBlockBudget()
{
    if (blockBudgetOverride != 0)
        return blockBudgetOverride;
    constexpr double kDefault = 100000000.0;
    const double blocks = readSetting("Defaults", "maxblocks", kDefault);
    return static_cast<std::uint64_t>(blocks >= 1.0 && blocks <= 1e15 ? blocks : kDefault);
}

double readSimulationSpeed()
{
    return readSetting("Defaults", "verspeed", 0.2);
}

void writeSimulationSpeed(double fraction)
{
    writeSetting("Defaults", "verspeed", fraction);
}

} // namespace ruvize
