/*
 * Registers the hardware-driving components with the factory it is given. Each call pairs a name
 * with a creator that builds the component only when that name is chosen. The order of the calls
 * is the order in which names() lists them, behind the entries already there.
 */
#include "machine/component_factory.h"
#include "machine/dc_servo_axes.h"
#include "machine/dc_spindle.h"
#include "machine/integrated_dc_axes.h"
#include "machine/manual_tool_changer.h"
#include "machine/parallel_interface.h"
#include "machine/standard_dc_interface.h"
#include "machine/turret_tool_changer.h"

namespace ruvize {

// The hardware implementations, in the list order of their slots. Add each new component
// here with one line.
void addBuiltinHardwareComponents(ComponentFactory &factory)
{
    // The text is also the key that create() matches exactly, so a changed spelling no longer
    // finds the component under its old name.
    factory.interfaces.add("Standard DC control",
                           creatorOf<StandardDcInterface, InterfaceComponent>());
    factory.interfaces.add("Parallel Interface",
                           creatorOf<ParallelInterface, InterfaceComponent>());
    factory.axes.add("RX20 Axes", creatorOf<Rx20Axes, AxesComponent>());
    factory.axes.add("RX60 Axes", creatorOf<Rx60Axes, AxesComponent>());
    factory.axes.add("Integrated DC control", creatorOf<IntegratedDcAxes, AxesComponent>());
    factory.spindles.add("RX20 Spindle", creatorOf<Rx20Spindle, SpindleComponent>());
    factory.spindles.add("RX60 Spindle", creatorOf<Rx60Spindle, SpindleComponent>());
    // "Manual" is a choice of its own beside "None", which the factory's constructor has already
    // added to this slot.
    factory.toolChangers.add("Manual", creatorOf<ManualToolChanger, ToolChangerComponent>());
    factory.toolChangers.add("Standard stepper control turret",
                             creatorOf<TurretToolChanger, ToolChangerComponent>());
}

} // namespace ruvize
