/*
 * Defines the menu as one fixed table and derives the rest from it: the lookup by command number,
 * the printed Ctrl shortcuts and the items to show. A CommandTable holds the actions bound to
 * those numbers. acceleratorFor() turns a key press into a command number, and run() calls the
 * action bound to such a number. Items and keys without a bound action are left out, so a command
 * must be bound before the menu or a key can offer it.
 */
#include "ui/shell/menu_table.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace ruvize {

const std::vector<MenuItem> &menuItems()
{
    using namespace command;
    // The order here is the order in which shownItems() returns the items. A text ending in a tab,
    // Ctrl+ and one capital letter also creates that accelerator; other printed keys, such as F3,
    // need their own entry in accelerators().
    static const std::vector<MenuItem> items = {
        {kNew, "&File", "", "&New\tCtrl+N"},
        {kOpen, "&File", "", "&Open\tCtrl+O"},
        {kSave, "&File", "", "&Save\tCtrl+S"},
        {kSaveAs, "&File", "", "Save &As..."},
        {kImportDxf, "&File", "&Import", "&DXF"},
        {kPrint, "&File", "", "&Print\tCtrl+P"},
        {kExit, "&File", "", "E&xit"},
        {kUndo, "&Edit", "", "&Undo"},
        {kRedo, "&Edit", "", "&Redo"},
        {kCut, "&Edit", "", "&Cut"},
        {kCopy, "&Edit", "", "&Copy"},
        {kPaste, "&Edit", "", "&Paste"},
        {kSelectAll, "&Edit", "", "&Select all"},
        {kFind, "&Edit", "", "&Find...\tCtrl+F"},
        {kFindNext, "&Edit", "", "Find &next\tF3"},
        {kEditor, "&View", "", "&G code editor"},
        {kSimulationTop, "&View", "", "&Simulation top window"},
        {kSimulationIso, "&View", "", "Simulation &iso window"},
        {kSimulationParallel, "&View", "", "Simulation &parallel window"},
        {kCutPart, "&View", "", "&Cut part"},
        {kToolLibrary, "&Tools", "", "&Tool library"},
        {kStockOptions, "&Tools", "", "&Stock options"},
        {kOptions, "&Tools", "", "&Options"},
        {kManual, "&Machine", "", "&Manual"},
        {kSimulate, "&Machine", "", "&Simulate"},
        {kSimulateFromLine, "&Machine", "", "S&imulate from current line"},
        {kSingleStep, "&Machine", "", "Si&ngle step simulation"},
        {kSingleStepFromLine, "&Machine", "", "Sin&gle step simulation from current line"},
        {kMachine, "&Machine", "", "M&achine"},
        {kMachineOnly, "&Machine", "", "Machine &only"},
        {kMachineOnlyFromLine, "&Machine", "", "Machine o&nly from current line"},
        {kConfigureComponents, "&Machine", "&Configure", "&Components"},
        {kSetupInterface, "&Machine", "&Configure", "&Interface"},
        {kSetupAxes, "&Machine", "&Configure", "&Axes"},
        {kSetupSpindle, "&Machine", "&Configure", "&Spindle"},
        {kSetupPendant, "&Machine", "&Configure", "&Pendant"},
        {kSetupToolchanger, "&Machine", "&Configure", "&Toolchanger"},
        {kSetupMCodes, "&Machine", "&Configure", "&M Codes"},
        {kAbout, "&Help", "", "&About..."},
        {kContents, "&Help", "", "&Contents"},
    };
    return items;
}

// The pointer refers into the static table, so it stays valid after the call; null means an
// unknown number.
const MenuItem *findMenuItem(int id)
{
    const auto &items = menuItems();
    auto it =
        std::find_if(items.begin(), items.end(), [id](const MenuItem &m) { return m.id == id; });
    return it == items.end() ? nullptr : &*it;
}

namespace {

// The Ctrl+letter a menu text prints after its tab ("&New\tCtrl+N"), as an accelerator: an
// operator who reads the shortcut in the menu expects the key to do it.
std::optional<Accelerator> printedShortcut(const MenuItem &item)
{
    const std::string prefix = "\tCtrl+";
    const std::size_t at = item.text.find(prefix);
    // Exactly one character may follow the prefix. In the text of New the tab is at 4 and the
    // prefix has 6 characters, so 4 + 6 + 1 = 11, the length of the text.
    if (at == std::string::npos || at + prefix.size() + 1 != item.text.size())
        return std::nullopt;
    const char letter = item.text.back();
    if (letter < 'A' || letter > 'Z')
        return std::nullopt;
    return Accelerator{Key::Character, letter, true, false, item.id};
}

} // namespace

const std::vector<Accelerator> &accelerators()
{
    using namespace command;
    static const std::vector<Accelerator> table = [] {
        std::vector<Accelerator> keys = {
            {Key::Character, 'Z', true, false, kUndo}, {Key::Backspace, 0, false, true, kUndo},
            {Key::Character, 'Y', true, false, kRedo}, {Key::F1, 0, false, false, kContents},
            {Key::F9, 0, false, false, kSimulate},     {Key::F10, 0, false, false, kMachineOnly},
            {Key::F3, 0, false, false, kFindNext},
        };
        // The printed shortcuts go behind the keys listed above, so acceleratorFor() tries those
        // first.
        for (const MenuItem &item : menuItems())
            if (const std::optional<Accelerator> shortcut = printedShortcut(item))
                keys.push_back(*shortcut);
        return keys;
    }();
    return table;
}

void CommandTable::bind(int id, Action action)
{
    // Checked before storing, so a wrong number leaves the bindings as they were. Binding a number
    // again replaces its action.
    if (!findMenuItem(id))
        throw std::invalid_argument("no menu item with command number " + std::to_string(id));
    actions_[id] = std::move(action);
}

bool CommandTable::run(int id) const
{
    auto it = actions_.find(id);
    // Without an action the start hook is not called either.
    if (it == actions_.end())
        return false;
    // A copy: the action may rebind commands while it runs.
    Action action = it->second;
    if (startHook_)
        startHook_();
    action();
    return true;
}

std::vector<MenuItem> CommandTable::shownItems() const
{
    std::vector<MenuItem> shown;
    for (const MenuItem &item : menuItems())
        if (has(item.id))
            shown.push_back(item);
    return shown;
}

int CommandTable::acceleratorFor(const KeyPress &key) const
{
    for (const Accelerator &a : accelerators()) {
        // Ctrl and Alt must match exactly: Ctrl+F3 does not find the entry of F3.
        if (a.key != key.key || a.ctrl != key.state.ctrl || a.alt != key.state.alt)
            continue;
        if (a.key == Key::Character && a.character != key.character)
            continue;
        // An unbound command does not end the search, so a later entry with the same key can still
        // match; 0 reports that none did.
        if (has(a.command))
            return a.command;
    }
    return 0;
}

} // namespace ruvize
