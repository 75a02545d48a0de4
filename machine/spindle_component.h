#pragma once

#include "machine/component_base.h"

namespace ruvize {

class InterfaceComponent;

// The spindle drive. Statuses are 0 for success.
class SpindleComponent : protected ComponentBase {
public:
    using ComponentBase::ComponentBase;
    virtual ~SpindleComponent() = default;

    // What MeasureSpeed returns while a measurement window is still open.
    static constexpr double kNoReading = -999999.0;

    virtual void Jog(double speed) = 0;
    virtual double MeasureSpeed(double window) = 0;
    virtual int SetSpeed(double rpm) = 0;
    virtual void Stop() = 0;
    virtual int Reverse() = 0;
    virtual void UpdateJog() = 0;
    virtual void AttachInterface(InterfaceComponent *board) = 0;
    virtual void HoldPosition(int) {}
    virtual int IsRunning() { return 0; }
    virtual int Orient() { return 0; }
    virtual void Setup() { showNothingToSetup(); }
};

} // namespace ruvize
