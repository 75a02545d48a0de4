#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ruvize {

class Settings;

// The update password that guards the machine configuration and the components' tuning. The
// installation keeps only a salted hash of it (zezerizo.ini, "MachineConfiguration",
// "updatepasswordhash"); without that key the factory password "TUVIX" applies. The letters
// a to z are compared in upper case, so the operator may type them in either case; every other
// character (accented letters too) must be typed as it was set. Folding only A to Z, and by
// our own table rather than the locale's, keeps the hashes stored so far valid and makes the
// window and the command line fold alike whatever their locale.
inline constexpr const char *kDefaultUpdatePassword = "TUVIX";

// One limit for the password typed in the dialogs and the one set on the command line, in bytes
// of UTF-8 text: the system's password hashing takes no more than a few hundred.
inline constexpr std::size_t kUpdatePasswordMaxBytes = 300;

inline constexpr const char *kWrongUpdatePassword = "The update password is not correct.";
inline constexpr const char *kUpdatePasswordTooLong =
    "The update password is too long: it may have at most 300 bytes (a letter outside A to Z "
    "takes 2 or more).";
inline constexpr const char *kUpdatePasswordHasNul =
    "The update password must not contain a NUL character.";
inline constexpr const char *kUpdatePasswordDamaged =
    "The update password stored in zezerizo.ini is damaged (MachineConfiguration, "
    "updatepasswordhash): set a new one with \"ruvize password\".";

// Why a text cannot be an update password (too long, a NUL in it); null when it can be one.
const char *updatePasswordFault(std::string_view password);

// Null when the typed text is the update password; otherwise the message that says why it is
// refused: one of the faults above, a damaged stored hash, or simply a wrong password.
const char *updatePasswordRefusal(const Settings &settings, const std::string &typed);

// The hash stored for a password (its letters a to z upper-cased first); none when hashing is
// not available or the password has a fault.
std::optional<std::string> hashUpdatePassword(const std::string &password);
// Stores the hash of a new password (one without a fault); false when it could not be made or
// written.
[[nodiscard]] bool storeUpdatePassword(const Settings &settings, const std::string &password);

} // namespace ruvize
