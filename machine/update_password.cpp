#include "machine/update_password.h"

#include "platform/secret_memory.h"
#include "settings/settings.h"

#include <crypt.h>

#include <cstring>
#include <memory>

namespace ruvize {
namespace {

constexpr const char *kSection = "MachineConfiguration";
constexpr const char *kKey = "updatepasswordhash";
// yescrypt, the system's default strong method.
constexpr const char *kMethod = "$y$";

static_assert(kUpdatePasswordMaxBytes < CRYPT_MAX_PASSPHRASE_SIZE,
              "every password within the limit must be hashable");

// Only a to z: the table stored hashes were made with, whatever the locale says.
std::string upperCased(const std::string &text)
{
    std::string upper = text;
    for (char &c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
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

// The phrase hashed with the setting (a salt, or a stored hash); none when the setting is not
// one the system's hashing can use. The phrase and the hashing's work area are wiped after.
std::optional<std::string> cryptWith(const std::string &password, const std::string &setting)
{
    std::string phrase = upperCased(password);
    const WipedOnExit wipePhrase(phrase);
    auto data = std::make_unique<crypt_data>();
    std::memset(data.get(), 0, sizeof(crypt_data));
    const char *hashed = crypt_rn(phrase.c_str(), setting.c_str(), data.get(), sizeof(crypt_data));
    // Failure gives null or a text starting with '*', which never equals a stored hash.
    std::optional<std::string> result;
    if (hashed && hashed[0] != '*')
        result = std::string(hashed);
    ::explicit_bzero(data.get(), sizeof(crypt_data));
    return result;
}

} // namespace

const char *updatePasswordFault(std::string_view password)
{
    if (password.size() > kUpdatePasswordMaxBytes)
        return kUpdatePasswordTooLong;
    // A NUL would end the text the hashing sees: what follows it would not count.
    if (password.find('\0') != std::string_view::npos)
        return kUpdatePasswordHasNul;
    return nullptr;
}

const char *updatePasswordRefusal(const Settings &settings, const std::string &typed)
{
    if (const char *fault = updatePasswordFault(typed))
        return fault;
    const std::optional<std::string> stored = settings.findSettingText(kSection, kKey);
    if (!stored) {
        std::string phrase = upperCased(typed);
        const WipedOnExit wipePhrase(phrase);
        return sameText(phrase, kDefaultUpdatePassword) ? nullptr : kWrongUpdatePassword;
    }
    // An emptied or mangled hash is no reason to fall back to the factory password: only a
    // missing key means that none was ever set.
    if (stored->empty())
        return kUpdatePasswordDamaged;
    const std::optional<std::string> hashed = cryptWith(typed, *stored);
    if (!hashed)
        return kUpdatePasswordDamaged;
    return sameText(*hashed, *stored) ? nullptr : kWrongUpdatePassword;
}

std::optional<std::string> hashUpdatePassword(const std::string &password)
{
    if (updatePasswordFault(password))
        return std::nullopt;
    char salt[CRYPT_GENSALT_OUTPUT_SIZE];
    if (!crypt_gensalt_rn(kMethod, 0, nullptr, 0, salt, sizeof salt))
        return std::nullopt;
    return cryptWith(password, salt);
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
