/*
 * Keeps an INI file as a plain list of lines and interprets them only when a value is looked up or
 * set. findSection() gives the range of lines a section covers, and findKey() searches that range;
 * both value() and setValue() build on them, so they agree on which line holds a key. Nothing is
 * cached between calls, so an insertion cannot leave stale positions behind. The two free
 * functions load the file anew for each access.
 */
#include "settings/ini_file.h"

#include "platform/replacement_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>

namespace ruvize {
namespace {

// For blank text the forward search stops at the end and the backward one at the beginning, so
// first < last fails and the result is empty.
std::string trimmed(const std::string &text)
{
    const auto isBlank = [](unsigned char c) { return std::isspace(c) != 0; };
    auto first = std::find_if_not(text.begin(), text.end(), isBlank);
    auto last = std::find_if_not(text.rbegin(), text.rend(), isBlank).base();
    return first < last ? std::string(first, last) : std::string();
}

bool sameName(const std::string &a, const std::string &b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               // The unsigned char parameters matter: tolower() is undefined for negative char
               // values other than EOF.
               return std::tolower(x) == std::tolower(y);
           });
}

// The name of a "[section]" line, or nothing for any other line.
std::optional<std::string> sectionName(const std::string &line)
{
    // Text after the bracket is ignored: "[ Defaults ] ; note" gives "Defaults", and "[]" gives an
    // empty name, which still counts as a section.
    std::string text = trimmed(line);
    if (text.size() < 2 || text.front() != '[')
        return std::nullopt;
    auto close = text.find(']');
    if (close == std::string::npos)
        return std::nullopt;
    return trimmed(text.substr(1, close - 1));
}

bool isComment(const std::string &line)
{
    std::string text = trimmed(line);
    return text.empty() || text.front() == ';' || text.front() == '#';
}

} // namespace

IniFile IniFile::load(const std::string &path)
{
    IniFile file;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // Every CR of the line end, not one: a CR left over would be dropped by the next load,
        // so the file would change again on every save.
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        file.lines_.push_back(line);
    }
    return file;
}

std::optional<IniFile::Position> IniFile::findSection(const std::string &section) const
{
    // The first section with the name wins; a later one with the same name is neither read nor
    // changed.
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        auto name = sectionName(lines_[i]);
        if (!name || !sameName(*name, section))
            continue;
        std::size_t end = i + 1;
        while (end < lines_.size() && !sectionName(lines_[end]))
            ++end;
        return Position{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> IniFile::findKey(const Position &section, const std::string &key) const
{
    for (std::size_t i = section.sectionHeader + 1; i < section.sectionEnd; ++i) {
        const std::string &line = lines_[i];
        // Skipping comments first keeps a disabled line such as ";speed=1" from being taken for a
        // key.
        if (isComment(line))
            continue;
        auto equals = line.find('=');
        if (equals != std::string::npos && sameName(trimmed(line.substr(0, equals)), trimmed(key)))
            return i;
    }
    return std::nullopt;
}

std::optional<std::string> IniFile::value(const std::string &section, const std::string &key) const
{
    auto position = findSection(section);
    if (!position)
        return std::nullopt;
    auto index = findKey(*position, key);
    if (!index)
        return std::nullopt;
    const std::string &line = lines_[*index];
    // Only the first '=' separates, so "a=b=c" has the value "b=c".
    return trimmed(line.substr(line.find('=') + 1));
}

void IniFile::setValue(const std::string &section, const std::string &key, const std::string &value)
{
    const std::string entry = key + "=" + value;
    auto position = findSection(section);
    if (!position) {
        // A blank line sets the new section apart, unless the file is empty or already ends with
        // one.
        if (!lines_.empty() && !trimmed(lines_.back()).empty())
            lines_.push_back("");
        lines_.push_back("[" + section + "]");
        lines_.push_back(entry);
        return;
    }
    if (auto index = findKey(*position, key)) {
        // The whole line is replaced, so the key takes the caller's spelling and blanks around '='
        // go.
        lines_[*index] = entry;
        return;
    }
    // After the section's last non-blank line, so the blank line before the next section stays.
    std::size_t insertAt = position->sectionEnd;
    // With the header at 3, a key at 4, blanks at 5 and 6 and the end at 7, the entry goes in at
    // 5. The lower bound keeps it after the header even if the section holds only blanks.
    while (insertAt > position->sectionHeader + 1 && trimmed(lines_[insertAt - 1]).empty())
        --insertAt;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
}

bool IniFile::save(const std::string &path) const
{
    // A settings file the user keeps elsewhere through a link of their own stays there.
    ReplacementFile replacement(path, {.link = LinkAtTarget::FollowOwn});
    std::FILE *out = replacement.file();
    if (!out)
        return false;
    // Each line ends in a single LF, whatever line ends the loaded file had.
    for (const std::string &line : lines_) {
        if (std::fwrite(line.data(), 1, line.size(), out) != line.size() ||
            std::fputc('\n', out) == EOF)
            return false;
    }
    return replacement.commit();
}

std::string readIniString(const std::string &path, const std::string &section,
                          const std::string &key, const std::string &fallback)
{
    auto value = IniFile::load(path).value(section, key);
    return value ? *value : fallback;
}

bool writeIniString(const std::string &path, const std::string &section, const std::string &key,
                    const std::string &value)
{
    IniFile file = IniFile::load(path);
    file.setValue(section, key, value);
    return file.save(path);
}

} // namespace ruvize
