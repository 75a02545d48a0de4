#pragma once

#include "document/document_windows.h"
#include "interpreter/run_displays.h"
#include "platform/raster.h"
#include "ui/window.h"

#include <string>

namespace ruvize {

// The panel in the simulation window's top right corner with the run state, spindle, feed,
// modes, tool and position. Each setter stores its value and redraws its row alone.
class StatusPanel final : public Window, public StatusView, public RunStatusDisplay {
public:
    static constexpr int kWidth = 83;
    static constexpr int kHeight = 221;
    static constexpr int kRows = 10;

    // The host's client area is the panel's 83 x 221 pixels.
    StatusPanel(WindowHost &host, bool inches);

    Raster &raster() { return canvas().raster(); }
    // The top of row i's box.
    static int rowTop(int row);
    std::string rowText(int row) const;

    // Digits after the point for feed and position: 3 for inches, 2 for millimetres.
    void setDecimals(int decimals) override { decimals_ = decimals; }
    int decimals() const { return decimals_; }

    void showRunState(int state);
    void showSpindleSpeed(int rpm) override;
    void showFeed(double feed) override;
    void showFeedMode(int mode) override;
    void showUnits(int units) override;
    void showDistanceMode(int mode) override;
    void showTool(int tool);
    void showX(double x) override;
    void showY(double y) override;
    void showZ(double z) override;

    void refresh() override;

private:
    void drawRow(int row);

    int decimals_;
    int runState_ = 0;
    int feedMode_ = 0;
    int units_ = 0;
    int distanceMode_ = 0;
    int spindleSpeed_ = 0;
    int tool_ = 1;
    double feed_ = 0.0;
    double x_ = 0.0;
    double y_ = 0.0;
    double z_ = 0.0;
};

} // namespace ruvize
