#pragma once

#include "stock/job_time.h"

namespace ruvize {

class Settings;

// The machine figures the job time needs, from the components `check --machine` would use
// (the stored selection, else the RX20 mill) and their stored tuning.
MachineTiming machineTimingFromSettings(const Settings &settings);

} // namespace ruvize
