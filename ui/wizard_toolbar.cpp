/*
 * Builds the toolbar from a fixed table, one button for each row and in the table's order. Each
 * button's command does nothing but put its own message into the application's closing prompt.
 */
#include "ui/wizard_toolbar.h"

#include "ui/application.h"

namespace ruvize {

std::vector<ToolbarButton> wizardToolbarButtons(CommandContext &context)
{
    struct Entry {
        const char *bitmap;
        const char *name;
        const char *caption;
        const char *hint;
    };
    static const Entry entries[] = {
        {"Initialize_bitmap", "Initialize", "Initialize", "Insert initialization gcodes"},
        {"Terminate_bitmap", "Terminate", "Terminate", "Insert termination gcodes"},
        {"Tool_bitmap", "Tool change", "Tool change", "Insert tool change gcodes"},
        {"Rapid_bitmap", "Rapid", "Rapid     G00", "Insert linear rapid movement gcode"},
        {"Feed_bitmap", "Feed", "Feed     G01", "Insert linear feed gcode"},
        {"Profile_bitmap", "Profile", "Profile     G01/G02/G03",
         "Insert linear and circular feed gcodes"},
        {"Pocket_bitmap", "Pocket", "Pocket", "Insert pocket gcodes"},
        {"Drill_bitmap", "Drill", "Drill     G73/G76/G81/G82/G83/G84/G85/G86/G89",
         "Insert drilling gcodes"},
        {"Comment_bitmap", "Comment", "Comment", "Insert comment"},
        {"ProgrammedHalt_bitmap", "Programmed halt", "Programmed halt     M00",
         "Insert programmed halt gcodes"},
    };
    std::vector<ToolbarButton> buttons;
    for (const Entry &e : entries) {
        // Built from the name, because a caption can carry padding and G codes: the text is "Rapid
        // is not available yet", without the G00.
        const std::string message = std::string(e.name) + " is not available yet";
        // The command holds its message by value but the context by reference, so the context must
        // outlive the buttons and copies of their commands.
        buttons.push_back({e.bitmap, e.caption, e.hint,
                           [&context, message] { context.application.closingPrompt = message; }});
    }
    return buttons;
}

} // namespace ruvize
