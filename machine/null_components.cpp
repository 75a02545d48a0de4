/*
 * Simulates motion by bookkeeping: homing and straight moves set the position outright, while
 * jogging adds the stored levels at each update.
 */
#include "machine/null_components.h"

namespace ruvize {

NullAxes::NullAxes(MachineContext &context) : AxesComponent(context)
{
    rapidFeedRate = 2000.0;
}

int NullAxes::Home()
{
    homed_ = true;
    position_[0] = position_[1] = position_[2] = 0.0;
    return 0;
}

int NullAxes::MoveTo(double x, double y, double z, double)
{
    position_[0] = x;
    position_[1] = y;
    position_[2] = z;
    return 0;
}

void NullAxes::UpdateJog()
{
    for (int axis = 0; axis < 3; ++axis)
        position_[axis] += jog_[axis];
}

void NullSpindle::Stop()
{
    speed_ = 0.0;
    accumulated_ = 0.0;
}

int NullToolChanger::Initialise()
{
    current_ = 1;
    return 0;
}

int NullToolChanger::ChangeTool(int tool)
{
    // 0 marks a changer not yet initialised. The dropped change still returns 0, so only
    // CurrentTool shows that nothing happened.
    if (current_ != 0)
        current_ = tool;
    return 0;
}

} // namespace ruvize
