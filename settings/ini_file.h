#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ruvize {

// A settings file of the classic sectioned key=value kind, kept literally: keys such as
// "xvolts[0]" and values with commas are stored as they are. Sections and keys match without
// regard to case; comments, blank lines and everything the program does not know survive a
// write unchanged.
class IniFile {
public:
    // Loads the file; a missing or unreadable file is an empty one.
    static IniFile load(const std::string &path);

    // The value of the key with blanks around it removed; empty when the key is absent.
    std::optional<std::string> value(const std::string &section, const std::string &key) const;

    // Replaces the key's value in place, or adds the key at the end of its section, or adds the
    // section at the end of the file.
    void setValue(const std::string &section, const std::string &key, const std::string &value);

    // Writes the whole file atomically: a temporary file beside it, flushed, then renamed over
    // it, so a failed write never leaves a half-written settings file. False on failure.
    [[nodiscard]] bool save(const std::string &path) const;

    const std::vector<std::string> &lines() const { return lines_; }

private:
    struct Position {
        std::size_t sectionHeader; // index of the "[section]" line
        std::size_t sectionEnd;    // one past the last line of the section
    };
    std::optional<Position> findSection(const std::string &section) const;
    std::optional<std::size_t> findKey(const Position &section, const std::string &key) const;

    std::vector<std::string> lines_;
};

// Reads one value: the file is loaded each time, as the classic profile calls do, so another
// program's changes between two reads are seen.
std::string readIniString(const std::string &path, const std::string &section,
                          const std::string &key, const std::string &fallback);

// Writes one value and keeps the rest of the file; false when the file could not be written.
[[nodiscard]] bool writeIniString(const std::string &path, const std::string &section,
                                  const std::string &key, const std::string &value);

} // namespace ruvize
