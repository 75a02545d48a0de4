#pragma once

#include <optional>
#include <string>

namespace ruvize {

class Settings;

// The update password that guards the machine configuration and the components' tuning. The
// installation keeps only a salted hash of it (zezerizo.ini, "MachineConfiguration",
// "updatepasswordhash"); without one the factory password "TUVIX" applies. Passwords are
// compared in upper case, so the operator may type them in either case.
inline constexpr const char *kDefaultUpdatePassword = "TUVIX";

bool updatePasswordMatches(const Settings &settings, const std::string &typed);

// The hash stored for a password (upper-cased first); none when hashing is not available.
std::optional<std::string> hashUpdatePassword(const std::string &password);
// Stores the hash of a new password; false when it could not be made.
[[nodiscard]] bool storeUpdatePassword(const Settings &settings, const std::string &password);

} // namespace ruvize
