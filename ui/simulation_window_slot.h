#pragma once

#include "ui/simulation_window.h"

#include <functional>
#include <memory>

namespace ruvize {

class CommandTable;
class NcProgram;

// The platform side of opening a simulation window: its captioned child window in the main
// window's canvas, with the status panel as its child.
class SimulationHostFactory {
public:
    struct Hosts {
        SimulationWindowHost *window = nullptr;
        WindowHost *panel = nullptr;
    };
    virtual ~SimulationHostFactory() = default;
    // Creates both platform windows, hidden: the simulation window's at (0, 150) of the
    // canvas with caption "Simulation" and its default size, the panel's 83 x 221.
    virtual Hosts createSimulationHosts() = 0;
    virtual void showSimulationHosts() = 0;
    // Releases the platform windows after their window objects are gone.
    virtual void destroySimulationHosts() = 0;
};

// The one simulation window of the program, which the user may close and the View menu opens
// again in any of the three view kinds. While it exists the document draws its entities on it
// and sends its status to its panel; whoever else draws on it (the run) is told by observe.
class SimulationWindowSlot {
public:
    using Observer = std::function<void(SimulationWindow *)>;

    SimulationWindowSlot(NcProgram &program, CanvasModel &model, SimulationHostFactory &factory);
    ~SimulationWindowSlot();
    SimulationWindowSlot(const SimulationWindowSlot &) = delete;
    SimulationWindowSlot &operator=(const SimulationWindowSlot &) = delete;

    SimulationWindow *window() const { return window_.get(); }
    // Called with the new window after it opens and with null after it closed.
    void observe(Observer observer) { observer_ = std::move(observer); }

    // Opens a window of the kind unless one is open; true when it opened one.
    bool open(ViewKind kind);
    // The user closed the platform window: the window and its panel go.
    void closed();

    // View > Simulation top / iso / parallel window.
    void bindViewCommands(CommandTable &commands);

private:
    NcProgram &program_;
    CanvasModel &model_;
    SimulationHostFactory &factory_;
    Observer observer_;
    std::unique_ptr<SimulationWindow> window_;
};

} // namespace ruvize
