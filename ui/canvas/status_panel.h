#pragma once

#include "interpreter/run_displays.h"
#include "platform/raster.h"
#include "ui/shell/document_windows.h"
#include "ui/shell/window.h"

#include <array>
#include <string>

namespace ruvize {

class Settings;

// The panel in the simulation window's top right corner with the run state, spindle, feed,
// modes, tool and position. A run sets the position at every move, far more often than a
// screen can show it: each setter only stores its value, and the rows whose text changed are
// drawn when the picture is taken to be shown (raster()), so the screen always shows the
// values in force and no text is drawn that nobody sees.
class StatusPanel final : public Window, public StatusView, public RunStatusDisplay {
public:
    static constexpr int kWidth = 83;
    static constexpr int kHeight = 221;
    static constexpr int kRows = 10;

    // The host's client area is the panel's 83 x 221 pixels; the text is drawn in the colours
    // of the run's colour set.
    StatusPanel(WindowHost &host, const Settings &settings, bool inches);

    // The picture with every row up to date.
    Raster &raster();
    // The top of row i's box.
    static int rowTop(int row);
    std::string rowText(int row) const;

    // Digits after the point for feed and position: 3 for inches, 2 for millimetres.
    void setDecimals(int decimals) override { decimals_ = decimals; }
    int decimals() const { return decimals_; }

    void showRunState(int state) override;
    void showSpindleSpeed(int rpm) override;
    void showFeed(double feed) override;
    void showFeedMode(FeedMode mode) override;
    void showUnits(Units units) override;
    void showDistanceMode(DistanceMode mode) override;
    void showTool(int tool) override;
    void showX(double x) override;
    void showY(double y) override;
    void showZ(double z) override;
    // The position shown, in program units.
    double shownX() const { return x_; }
    double shownY() const { return y_; }
    double shownZ() const { return z_; }

    void refresh() override;

private:
    void drawRow(int row);
    // Notes that a row's value changed; the first change since the picture was last taken
    // asks the platform to show it again.
    void changed(int row);
    void drawChangedRows();

    std::array<std::string, kRows> drawnText_;
    unsigned changedRows_ = 0; // bit per row

    const Settings &settings_;
    int decimals_;
    int runState_ = 0;
    FeedMode feedMode_ = FeedMode::PerMinute;
    Units units_ = Units::Millimetres;
    DistanceMode distanceMode_ = DistanceMode::Absolute;
    int spindleSpeed_ = 0;
    int tool_ = 1;
    double feed_ = 0.0;
    double x_ = 0.0;
    double y_ = 0.0;
    double z_ = 0.0;
};

} // namespace ruvize
