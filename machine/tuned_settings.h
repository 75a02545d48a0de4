#pragma once

#include "machine/component_setup.h"
#include "machine/tuning_ranges.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ruvize {

struct MachineContext;

// The member of the component a tuned value is kept in: a real number, or a 16-bit integer that
// takes the value truncated toward zero.
class TunedMember {
public:
    TunedMember(double &value) : real_(&value) {}
    TunedMember(std::int16_t &value) : integer_(&value) {}

    double get() const;
    // The value must lie in the setting's range (which fits the member).
    void set(double value) const;
    // The member bound to a setup dialog's edit.
    SetupValue edit(int controlId, const TuningRange &range) const;

private:
    double *real_ = nullptr;
    std::int16_t *integer_ = nullptr;
};

// The default of a tuned value: a number, or one that follows values read before it.
class TuningDefault {
public:
    TuningDefault(double value) : value_(value) {}
    static TuningDefault following(std::function<double()> compute);
    double operator()() const { return compute_ ? compute_() : value_; }

private:
    double value_ = 0.0;
    std::function<double()> compute_;
};

// Where a tuned value stands in the component's setup dialog. Values with the same label in a
// row of control ids share one row (the X, Y and Z of an axis setting); consecutive rows with
// the same group are framed together. Control id 0: not in the dialog, and never saved either
// (a value the operator sets in the file by hand).
struct SetupPlace {
    int controlId = 0;
    const char *label = "";
    const char *group = "";
};

// One tuned value of a component: its key in the component's section of zezerizo.ini, the
// member it is read into, its default, its range and its place in the setup dialog.
struct TunedSetting {
    const char *key;
    TunedMember member;
    TuningDefault fallback;
    TuningRange range;
    SetupPlace place;
};

// A component's tuned values, in the order they are read and saved, bound to its members.
using TuningTable = std::vector<TunedSetting>;

// Reads every value of the table from the section, in table order, each held to its range (see
// readTuning).
void loadTuning(MachineContext &context, const std::string &section, const TuningTable &table);
// Writes every value of the dialog ("%.6lf"), in table order, with one write of the file.
void saveTuning(MachineContext &context, const std::string &section, const TuningTable &table);
// The setup dialog of the table: its values in control-id order, each held to its range.
SetupForm tuningForm(const char *templateName, const char *caption, int passwordId,
                     const TuningTable &table);
} // namespace ruvize
