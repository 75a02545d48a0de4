#pragma once

#include "nc/vocabulary.h"

#include <cstdint>

namespace ruvize {

enum class RunMode {
    Simulate = 0,
    SimulateFromLine = 1,
    SingleStep = 2,
    SingleStepFromLine = 3,
    Machine = 4,
    MachineOnly = 5,
    MachineOnlyFromLine = 6,
};

// The interpreter's modal values that last from block to block within a run.
struct ModalState {
    Units units = Units::Millimetres;
    DistanceMode distanceMode = DistanceMode::Absolute;
    bool runEnded = false; // the run ended with its own message
    RunMode runMode = RunMode::Simulate;
    std::int16_t motionCode = -1; // the G code a block without its own repeats; -1 none
    double unitsFactor = 1.0;     // 25.4 under inches
    double cycleP = 0.0;          // the last drilling cycle's P, R, Q and Z
    double cycleR = 0.0;
    double cycleQ = 0.0;
    double cycleZ = 0.0;
    const char *errorMessage = nullptr; // the failed or final block's message; null: none

    // What every run starts with.
    void resetForRun(RunMode mode)
    {
        runEnded = false;
        runMode = mode;
        units = Units::Millimetres;
        distanceMode = DistanceMode::Absolute;
        errorMessage = nullptr;
        motionCode = -1;
    }
};

} // namespace ruvize
