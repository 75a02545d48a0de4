#pragma once

#include "interpreter/modal_state.h"

#include <cstddef>

namespace ruvize {

// How a block's moves use the machine: simulation only, moving it, or following the program
// (positions, tools and modes tracked) without moving it.
enum class MachineUse { Simulation = 0, Move = 1, Follow = 2 };

// A run mode decoded once, at the start of the run, into what the run does with each block.
struct RunPlan {
    RunMode mode = RunMode::Simulate;
    // The line the run starts at (the caret's, for the modes that start there); the lines
    // before it are run without drawing, stepping or moving the machine.
    std::size_t startLine = 0;
    // The run polls the machine interface and its soft limits are the travel of the axes.
    bool usesMachine = false;
    // The interface is reset and the axes homed before the first block. A machine run from a
    // line does that only once the operator has agreed to what its start will do.
    bool homesAtStart = false;
    // A machine run from a line follows the program up to the line without moving, then
    // brings the mill there.
    bool followsToStart = false;
    bool draws = true;            // runs on the machine only draw nothing
    bool drawsBeforeStart = true; // simulation from a line draws from the line on
    bool steps = false;           // single step: the operator is asked after each block

    // The modes that start at the editor's caret; the others run from the first line.
    static bool startsAtCaret(RunMode mode)
    {
        return mode == RunMode::SimulateFromLine || mode == RunMode::SingleStepFromLine ||
               mode == RunMode::MachineOnlyFromLine;
    }
    static RunPlan decode(RunMode mode, std::size_t caretLine);

    bool drawsBlockAt(std::size_t line) const
    {
        return draws && (drawsBeforeStart || line >= startLine);
    }
    // Whether the operator is asked before the block at `nextLine`.
    bool stepsBefore(std::size_t nextLine) const { return steps && nextLine >= startLine; }
    // How the blocks use the machine; `following` while a machine run from a line has not
    // reached its line yet.
    MachineUse machineUse(bool following) const
    {
        if (!usesMachine)
            return MachineUse::Simulation;
        return following ? MachineUse::Follow : MachineUse::Move;
    }
    // "Run" in the single-step dialog: the rest of the run is a plain simulation.
    void runOn()
    {
        steps = false;
        drawsBeforeStart = true;
    }
};

} // namespace ruvize
