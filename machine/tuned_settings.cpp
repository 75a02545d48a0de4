/*
 * Moves a component's tuned values between the settings, its members and its setup dialog, all
 * driven by one table. Loading writes through the table's pointers straight into the members;
 * saving reads those members and the dialog form binds to them, so they must outlive both table
 * and form.
 */
#include "machine/tuned_settings.h"

#include "machine/machine_context.h"
#include "machine/tuning_setting.h"
#include "settings/settings_batch.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace ruvize {

double TunedMember::get() const
{
    return real_ ? *real_ : double(*integer_);
}

void TunedMember::set(double value) const
{
    if (real_) {
        *real_ = value;
        return;
    }
    // 32767.9 passes and is stored as 32767; 32768 would not fit 16 bits.
    assert(value >= std::numeric_limits<std::int16_t>::min() &&
           value < std::numeric_limits<std::int16_t>::max() + 1.0);
    *integer_ = static_cast<std::int16_t>(std::trunc(value));
}

SetupValue TunedMember::edit(int controlId, const TuningRange &range) const
{
    return {controlId, real_, integer_, range.low, range.high};
}

TuningDefault TuningDefault::following(std::function<double()> compute)
{
    // The 0.0 is returned only if compute turns out to be an empty function.
    TuningDefault result(0.0);
    result.compute_ = std::move(compute);
    return result;
}

void loadTuning(MachineContext &context, const std::string &section, const TuningTable &table)
{
    // fallback() runs only when its row's turn comes, so a following default sees the members that
    // earlier rows have just set.
    for (const TunedSetting &setting : table)
        setting.member.set(
            readTuning(context, section, setting.key, setting.range, setting.fallback()));
}

void saveTuning(MachineContext &context, const std::string &section, const TuningTable &table)
{
    SettingsBatch batch(context.settings);
    for (const TunedSetting &setting : table) {
        if (setting.place.controlId != 0)
            batch.write(section, setting.key, setting.member.get());
    }
    batch.commit();
}

SetupForm tuningForm(const char *templateName, const char *caption, int passwordId,
                     const TuningTable &table)
{
    std::vector<const TunedSetting *> shown;
    for (const TunedSetting &setting : table) {
        if (setting.place.controlId != 0)
            shown.push_back(&setting);
    }
    std::stable_sort(shown.begin(), shown.end(), [](const TunedSetting *a, const TunedSetting *b) {
        return a->place.controlId < b->place.controlId;
    });
    SetupForm form{templateName, caption, passwordId, {}};
    for (const TunedSetting *setting : shown) {
        const SetupPlace &place = setting->place;
        // Only the last row is compared, so a label that returns after a different one opens a
        // second row.
        if (form.rows.empty() || form.rows.back().label != place.label)
            form.rows.push_back({place.label, {}, place.group});
        form.rows.back().values.push_back(setting->member.edit(place.controlId, setting->range));
    }
    return form;
}

} // namespace ruvize
