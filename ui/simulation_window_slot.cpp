/*
 * Owns the single simulation window and ties its life to the program's pointers and the observer.
 * open() creates the hosts, builds the window on them, publishes it to the program and the
 * observer, and only then shows the hosts. closed() withdraws those pointers before it destroys
 * the window.
 */
#include "ui/simulation_window_slot.h"

#include "document/nc_program.h"
#include "ui/menu_table.h"

namespace ruvize {

SimulationWindowSlot::SimulationWindowSlot(NcProgram &program, CanvasModel &model,
                                           SimulationHostFactory &factory)
    : program_(program), model_(model), factory_(factory)
{
}

SimulationWindowSlot::~SimulationWindowSlot()
{
    // This calls the observer once more, so whatever it refers to must still be alive here.
    if (window_)
        closed();
}

bool SimulationWindowSlot::open(ViewKind kind)
{
    if (window_)
        return false;
    const SimulationHostFactory::Hosts hosts = factory_.createSimulationHosts();
    if (!hosts.window || !hosts.panel)
        return false;
    window_ = std::make_unique<SimulationWindow>(*hosts.window, *hosts.panel, kind, model_);
    program_.windows().simulation = window_.get();
    program_.windows().statusPanel = &window_->statusPanel();
    if (observer_)
        observer_(window_.get());
    factory_.showSimulationHosts();
    return true;
}

void SimulationWindowSlot::closed()
{
    if (!window_)
        return;
    // Nobody may draw on the window or its panel from now on.
    program_.windows().simulation = nullptr;
    program_.windows().statusPanel = nullptr;
    if (observer_)
        observer_(nullptr);
    // The window was built on the hosts, so it must go before they are destroyed.
    window_.reset();
    factory_.destroySimulationHosts();
}

void SimulationWindowSlot::bindViewCommands(CommandTable &commands)
{
    commands.bind(command::kSimulationTop, [this] { open(ViewKind::Top); });
    commands.bind(command::kSimulationIso, [this] { open(ViewKind::Isometric); });
    commands.bind(command::kSimulationParallel, [this] { open(ViewKind::Parallel); });
}

} // namespace ruvize
