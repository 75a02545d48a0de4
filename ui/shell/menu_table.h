#pragma once

#include "ui/shell/window.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ruvize {

// The menu commands of the main window by number.
namespace command {
inline constexpr int kNew = 100;
inline constexpr int kOpen = 101;
inline constexpr int kSave = 102;
inline constexpr int kSaveAs = 103;
inline constexpr int kImportDxf = 104;
inline constexpr int kPrint = 105;
inline constexpr int kExit = 106;
inline constexpr int kUndo = 200;
inline constexpr int kRedo = 201;
inline constexpr int kCut = 202;
inline constexpr int kCopy = 203;
inline constexpr int kPaste = 204;
inline constexpr int kSelectAll = 205;
inline constexpr int kFind = 206;
inline constexpr int kFindNext = 207;
inline constexpr int kEditor = 300;
inline constexpr int kSimulationTop = 301;
inline constexpr int kSimulationIso = 302;
inline constexpr int kSimulationParallel = 303;
inline constexpr int kCutPart = 304;
inline constexpr int kToolLibrary = 400;
inline constexpr int kStockOptions = 401;
inline constexpr int kOptions = 402;
inline constexpr int kManual = 500;
inline constexpr int kSimulate = 501;
inline constexpr int kSimulateFromLine = 502;
inline constexpr int kSingleStep = 503;
inline constexpr int kSingleStepFromLine = 504;
inline constexpr int kMachine = 505;
inline constexpr int kMachineOnly = 506;
inline constexpr int kMachineOnlyFromLine = 507;
inline constexpr int kConfigureComponents = 508;
inline constexpr int kSetupInterface = 509;
inline constexpr int kSetupAxes = 510;
inline constexpr int kSetupSpindle = 511;
inline constexpr int kSetupPendant = 512;
inline constexpr int kSetupToolchanger = 513;
inline constexpr int kSetupMCodes = 514;
inline constexpr int kAbout = 600;
inline constexpr int kContents = 601;
} // namespace command

// One item of the menu: where it sits and what it reads. "\t" separates the shortcut text
// that the item shows.
struct MenuItem {
    int id = 0;
    std::string menu;    // top-level menu text, "&File"
    std::string submenu; // empty, or the submenu inside it, "&Import"
    std::string text;
};

// Every item the menu can hold, in menu order.
const std::vector<MenuItem> &menuItems();
const MenuItem *findMenuItem(int id);

// A key that runs a menu command from anywhere in the main window.
struct Accelerator {
    Key key = Key::Other;
    char character = 0; // the letter for Ctrl+letter accelerators
    bool ctrl = false;
    bool alt = false;
    int command = 0;
};
const std::vector<Accelerator> &accelerators();

// The commands that exist in this build. A part of the program makes its menu items appear by
// binding their actions; items without an action are not shown and their accelerators are
// not installed.
class CommandTable {
public:
    using Action = std::function<void()>;

    void bind(int id, Action action);
    bool has(int id) const { return actions_.count(id) != 0; }
    // Runs the command; false if it is not bound.
    bool run(int id) const;
    // Called before every command that run starts.
    void setCommandStartHook(std::function<void()> hook) { startHook_ = std::move(hook); }
    // The menu items to show, in menu order.
    std::vector<MenuItem> shownItems() const;
    // The command an accelerator key runs, or 0.
    int acceleratorFor(const KeyPress &key) const;

private:
    std::map<int, Action> actions_;
    std::function<void()> startHook_;
};

} // namespace ruvize
