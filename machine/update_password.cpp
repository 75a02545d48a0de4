#include "machine/update_password.h"

#include "settings/settings.h"

#include <crypt.h>

#include <cctype>
#include <cstring>
#include <memory>

namespace ruvize {
namespace {

constexpr const char *kSection = "MachineConfiguration";
constexpr const char *kKey = "updatepasswordhash";
// yescrypt, the system's default strong method.
constexpr const char *kMethod = "$y$";

std::string upperCased(std::string text)
{
    for (char &c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Compares without stopping at the first difference, so the time says nothing about it.
bool sameText(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

std::optional<std::string> cryptWith(const std::string &phrase, const std::string &setting)
{
    auto data = std::make_unique<crypt_data>();
    std::memset(data.get(), 0, sizeof(crypt_data));
    const char *hashed = crypt_rn(phrase.c_str(), setting.c_str(), data.get(), sizeof(crypt_data));
    // Failure gives null or a text starting with '*', which never equals a stored hash.
    if (!hashed || hashed[0] == '*')
        return std::nullopt;
    return std::string(hashed);
}

} // namespace

bool updatePasswordMatches(const Settings &settings, const std::string &typed)
{
    const std::string stored = settings.readSettingText(kSection, kKey, "");
    const std::string phrase = upperCased(typed);
    if (stored.empty())
        return sameText(phrase, kDefaultUpdatePassword);
    const std::optional<std::string> hashed = cryptWith(phrase, stored);
    return hashed && sameText(*hashed, stored);
}

std::optional<std::string> hashUpdatePassword(const std::string &password)
{
    char salt[CRYPT_GENSALT_OUTPUT_SIZE];
    if (!crypt_gensalt_rn(kMethod, 0, nullptr, 0, salt, sizeof salt))
        return std::nullopt;
    return cryptWith(upperCased(password), salt);
}

bool storeUpdatePassword(const Settings &settings, const std::string &password)
{
    const std::optional<std::string> hashed = hashUpdatePassword(password);
    if (!hashed)
        return false;
    settings.writeSettingText(kSection, kKey, *hashed);
    return settings.readSettingText(kSection, kKey, "") == *hashed;
}

} // namespace ruvize
