#pragma once

#include "stock/job_time.h"

namespace ruvize {

class Settings;

// The machine figures the job time needs, from the components of the simulated mill (the
// stored selection, else the RX20 mill) and their stored tuning.
MachineTiming machineTimingFromSettings(const Settings &settings);

} // namespace ruvize
