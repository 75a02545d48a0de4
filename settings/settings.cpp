/*
 * Turns the text kept in two INI files into typed settings and maps drawing indices to colours.
 * Every read loads the file again, and every single write replaces it, the main file's through a
 * SettingsBatch with one entry. Only the start directory, the drawing colour set and the block
 * budget override live in the object. Reading or writing the stored colour set does not touch the
 * one in use; the caller passes it to setColourSet().
 */
#include "settings/settings.h"

#include "settings/ini_file.h"
#include "settings/settings_batch.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <utility>

namespace ruvize {
namespace {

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

Rgb colourOf(int index, ColourSet set)
{
    // The indices have gaps, so the table is searched rather than subscripted: 5 in the Windows
    // set is grey (128, 128, 128), while 4 has no entry and gives white.
    for (const ColourEntry &entry : kColourTable) {
        if (entry.index == index)
            return set == ColourSet::Windows ? entry.windows : entry.traditional;
    }
    return Rgb{};
}

Settings::Settings(std::string startDirectory) : startDirectory_(std::move(startDirectory)) {}

Settings Settings::inWorkingDirectory()
{
    // Without a working directory (it was removed) the files stay relative to it, as before
    // the start directory is known.
    std::error_code error;
    // On failure this overload returns an empty path instead of throwing, and settingsPath() turns
    // that into "./".
    return Settings(std::filesystem::current_path(error).string());
}

std::string Settings::settingsPath(const std::string &fileName) const
{
    if (startDirectory_.empty())
        return "./" + fileName;
    // Avoids a double slash when the directory is the root. The empty case must be handled
    // earlier, as back() needs at least one character.
    if (startDirectory_.back() == '/')
        return startDirectory_ + fileName;
    return startDirectory_ + "/" + fileName;
}

std::string Settings::mainSettingsPath() const
{
    return settingsPath(kMainSettingsFile);
}

std::string Settings::readSettingText(const std::string &section, const std::string &key,
                                      const std::string &fallback) const
{
    // The fallback stands in for a missing key only; a key stored with an empty value gives an
    // empty string.
    return findSettingText(section, key).value_or(fallback);
}

std::optional<std::string> Settings::findSettingText(const std::string &section,
                                                     const std::string &key) const
{
    std::optional<std::string> text = IniFile::load(mainSettingsPath()).value(section, key);
    if (text && text->size() > kMaxSettingChars)
        text->resize(kMaxSettingChars);
    return text;
}

void Settings::writeSettingText(const std::string &section, const std::string &key,
                                const std::string &value) const
{
    SettingsBatch batch(*this);
    batch.writeText(section, key, value);
    batch.commit();
}

double Settings::readSetting(const std::string &section, const std::string &key,
                             double fallback) const
{
    const std::string text = readSettingText(section, key, "");
    // The empty fallback makes a missing key and an empty value look alike here. Text with no
    // leading number, such as "abc", is not empty and reads as 0.
    if (text.empty())
        return fallback;
    return std::strtod(text.c_str(), nullptr);
}

void Settings::writeSetting(const std::string &section, const std::string &key, double value) const
{
    SettingsBatch batch(*this);
    batch.write(section, key, value);
    batch.commit();
}

ColourSet Settings::readColourSet() const
{
    const std::string text = readIniString(settingsPath(kOptionFile), "Defaults", "colourset", "");
    if (text.empty())
        return ColourSet::Windows;
    // Any number but 0 means Windows, so "2" does too; text that is no number converts to 0 and
    // gives Traditional.
    return std::atoi(text.c_str()) == 0 ? ColourSet::Traditional : ColourSet::Windows;
}

void Settings::writeColourSet(ColourSet set) const
{
    // Not reported, as for the other settings.
    (void)writeIniString(settingsPath(kOptionFile), "Defaults", "colourset",
                         set == ColourSet::Traditional ? "0" : "1");
}

std::uint64_t Settings::readBlockBudget() const
{
    if (blockBudgetOverride_ != 0)
        return blockBudgetOverride_;
    constexpr double kDefault = 100000000.0;
    const double blocks = readSetting("Defaults", "maxblocks", kDefault);
    // The range is checked before the cast, since converting a double that does not fit the
    // integer is undefined. NaN fails both comparisons and gives the default; 2500.7 is cut to
    // 2500.
    return static_cast<std::uint64_t>(blocks >= 1.0 && blocks <= 1e15 ? blocks : kDefault);
}

double Settings::readSimulationSpeed() const
{
    return readSetting("Defaults", "verspeed", 0.2);
}

void Settings::writeSimulationSpeed(double fraction) const
{
    writeSetting("Defaults", "verspeed", fraction);
}

} // namespace ruvize
