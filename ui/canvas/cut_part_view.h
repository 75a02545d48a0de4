#pragma once

#include "document/nc_program.h"
#include "stock/part_picture.h"
#include "stock/stock_simulation.h"
#include "ui/canvas/simulation_window.h"

#include <cstdint>
#include <memory>

namespace ruvize {

class Clock;
class MessageBoxes;
class ProgramAccess;
class RunSession;
class Settings;

// View > Cut part: the simulation window shows the part the program cuts instead of the wire
// path over a box. Each run builds the part afresh from its moves, redrawn a few times a
// second while it runs; at the end the warnings come in a box and are marked on the part, and
// the prompt line gives the removed volume, the job time and the count of warnings.
class CutPartView final : public SimulationOverlay {
public:
    static constexpr const char *kCaption = "Cut part";
    // The part is redrawn at most this often during a run: drawing it costs about a frame of
    // the display, and the run should keep its speed.
    static constexpr std::int64_t kFrameIntervalMicroseconds = 200000;
    // Warnings listed in the box; the rest are counted.
    static constexpr std::size_t kWarningsShown = 15;

    CutPartView(const NcProgram &document, MessageBoxes &messages, Clock &clock,
                const Settings &settings);

    // The uncut stock of the program, as the view shows it before the first run.
    void showStock();
    // A run begins: a fresh part of the program's stock. Returns the sink to feed with the
    // run's moves (none when no part can be made).
    MotionSink *startRun(RunSession &session, const ProgramAccess &program);
    // The run has ended: the final part and the warnings in a box. Returns the summary for the
    // prompt line (empty when no part was made).
    std::string finishRun(SimulationWindow *window);

    void paint(SimulationWindow &window) override;
    bool runFrame(SimulationWindow &window) override;

private:
    void makeStock(const ProgramAccess &program);
    void showWarnings() const;

    const NcProgram &document_;
    MessageBoxes &messages_;
    Clock &clock_;
    const Settings &settings_;
    // A program that never ran has no tools to cut with; its part is the uncut stock.
    std::unique_ptr<ProgramAccess> noProgram_;
    std::unique_ptr<StockSimulation> stock_;
    bool inches_ = false;
    bool running_ = false;
    std::int64_t lastFrame_ = 0;
};

// The window's projection as the part's: the same plane, scale and place.
PartProjection partProjectionOf(const ViewProjection &view);

} // namespace ruvize
