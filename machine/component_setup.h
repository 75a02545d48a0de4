#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ruvize {

struct MachineContext;

// One edited value of a setup dialog, bound straight to the component's field: a real number
// or a 16-bit integer.
struct SetupValue {
    int controlId = 0;
    double *real = nullptr;
    std::int16_t *integer = nullptr;
    // The accepted range (whole numbers for an integer); both 0: any number that fits.
    double minimum = 0.0;
    double maximum = 0.0;
};

// A labelled row of one value, or of the X, Y and Z values of an axis setting. Consecutive
// rows with the same group name are framed together under that name.
struct SetupRow {
    std::string label;
    std::vector<SetupValue> values;
    std::string group;
};

// The tuning dialog of a component: its resource name, caption, password edit and rows.
struct SetupForm {
    std::string templateName;
    std::string caption;
    int passwordId = 0;
    std::vector<SetupRow> rows;
};

// The windowing side of the setup dialogs, installed by the program (the machine layer has no
// dialogs of its own).
class SetupDialogs {
public:
    virtual ~SetupDialogs() = default;
    // Runs the form modally. OK: the values are already stored in their fields and the typed
    // password is answered; Cancel: nothing has changed and none is answered.
    virtual std::optional<std::string> run(const SetupForm &form) = 0;
};

// What every setup dialog does: run the form; on OK with the right update password save the
// edited values, with a wrong one tell the operator why and reload the stored values over the
// edited ones. No core dump is written while the password is in memory, and it is wiped after.
void runComponentSetup(MachineContext &context, const SetupForm &form,
                       const std::function<void()> &save, const std::function<void()> &reload);

} // namespace ruvize
