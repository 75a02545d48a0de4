#pragma once

#include <string>
#include <vector>

namespace ruvize {

class Settings;

// Writes to the main settings file that belong together (a component's whole tuning), stored by
// one replacement of the file: commit() loads it once, applies the writes in the order they were
// made and replaces it once. The file comes out as the same writes made one by one would leave
// it, and either all of them reach it or none does.
class SettingsBatch {
public:
    explicit SettingsBatch(const Settings &settings) : settings_(settings) {}
    SettingsBatch(const SettingsBatch &) = delete;
    SettingsBatch &operator=(const SettingsBatch &) = delete;

    // As Settings::writeSetting: the value as "%.6lf".
    void write(const std::string &section, const std::string &key, double value);
    void writeText(const std::string &section, const std::string &key, const std::string &value);

    // Stores the writes made so far and starts afresh; nothing happens when there are none. A
    // failed write is not reported, as for the single settings writes.
    void commit();

private:
    struct Entry {
        std::string section;
        std::string key;
        std::string value;
    };
    const Settings &settings_;
    std::vector<Entry> entries_;
};

} // namespace ruvize
