#include "settings/settings_batch.h"

#include "settings/ini_file.h"
#include "settings/settings.h"

#include <array>
#include <cstdio>

namespace ruvize {

void SettingsBatch::write(const std::string &section, const std::string &key, double value)
{
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%.6lf", value);
    writeText(section, key, text.data());
}

void SettingsBatch::writeText(const std::string &section, const std::string &key,
                              const std::string &value)
{
    entries_.push_back({section, key, value});
}

void SettingsBatch::commit()
{
    if (entries_.empty())
        return;
    const std::string path = settings_.mainSettingsPath();
    IniFile file = IniFile::load(path);
    for (const Entry &entry : entries_)
        file.setValue(entry.section, entry.key, entry.value);
    entries_.clear();
    // Settings writes are not reported: a read-only settings file keeps its values, and the
    // program runs on with the ones in memory.
    (void)file.save(path);
}

} // namespace ruvize
