#pragma once

#include "ui/shell/document_windows.h"
#include "ui/shell/window.h"
#include "ui/shell/window_placement.h"

#include <optional>
#include <string>

namespace ruvize {

// Where the main window's parts sit for a client area of width x height with a status line of
// statusHeight pixels.
struct MainWindowLayout {
    static constexpr int kLeftMargin = 65;
    static constexpr int kMinimumWidth = 390;
    static constexpr int kMinimumHeight = 460;
    static constexpr int kEditorHeight = 150;

    int width = 0;
    int height = 0;
    int statusHeight = 0;

    PixelRect canvas() const;      // holds the editor, simulation and manual windows
    PixelRect editor() const;      // inside the canvas
    PixelRect simulation() const;  // inside the canvas
    PixelRect statusClear() const; // what showPrompt repaints
    int statusTextX() const { return 5; }
    int statusTextY() const { return height - statusHeight + 5; }
};

// What the main window needs from its platform window beyond the common host.
class MainWindowHost {
public:
    virtual ~MainWindowHost() = default;
    // Moves the child that holds the editor, simulation and manual windows.
    virtual void placeCanvas(const PixelRect &rect) = 0;
    // The restored rectangle and whether the window is maximized; none until the window has
    // been shown where the stored placement put it (storing earlier would overwrite it).
    virtual std::optional<WindowPlacement> currentPlacement() const = 0;
};

// The frame of the program: toolbar strip, canvas frame and the status (prompt) line.
class MainWindow : public Window, public TitleView {
public:
    // The window's placement is stored in the settings.
    MainWindow(WindowHost &host, MainWindowHost &frame, const Settings &settings);

    void setDocumentTitle(const std::string &title) override;
    void refresh() override;
    void resize(int width, int height, SizeKind kind) override;
    void limitSize(SizeLimits &limits) override;

    // Shows text in the status line and repaints only that line.
    void showPrompt(const std::string &text);
    const std::string &statusText() const { return statusText_; }

    // Called when the platform window moved; the new place is stored for the next start.
    void moved();
    MainWindowLayout layout() const;

private:
    void paintStatusText();
    void storePlacement();

    MainWindowHost &host_;
    const Settings &settings_;
    int statusHeight_ = 0;
    std::string statusText_;
};

inline constexpr const char *kIdlePrompt = "Select command";

} // namespace ruvize
