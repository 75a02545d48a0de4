/*
 * Builds a printed listing of a program and feeds it to a print job: a title block, the header
 * values, a block for each tool in use, then the code. Most rows are plain text whose tab
 * characters choose the column. The job must have begun before; its font and line position carry
 * over from one step to the next, so the order of the calls is the order on paper. The last step
 * ends the job and hands back its outcome.
 */
#include "print/program_listing.h"

#include "document/nc_program.h"

#include <cstdarg>
#include <cstdio>

namespace ruvize {
namespace {

constexpr int kTabStops = 20;
constexpr double kTabSpacing = 10.0; // millimetres
constexpr int kToolBlockLines = 6;

// The result holds at most 599 characters; vsnprintf cuts off what goes beyond the buffer and
// still ends the text with a null.
std::string format(const char *pattern, ...)
{
    char text[600];
    va_list values;
    va_start(values, pattern);
    std::vsnprintf(text, sizeof text, pattern, values);
    va_end(values);
    return text;
}

void line(PrintJob &job, const std::string &text, int advance = 1)
{
    job.writeText(text, 0, TextAlignment::Left);
    job.advance(advance);
}

void centred(PrintJob &job, const std::string &text, int advance)
{
    job.writeText(text, 0, TextAlignment::Centred);
    job.advance(advance);
}

// The program's file name; empty for a program that was never saved.
std::string fileName(const NcProgram &program)
{
    return program.path().empty() ? std::string() : program.title();
}

} // namespace

std::string listingDocumentName(const NcProgram &program)
{
    return "RU Vize - " + program.title();
}

PrintOutcome printListing(PrintJob &job, const NcProgram &program)
{
    const bool inches = program.units() == Units::Inches;
    const double scale = inches ? kInchesPerMillimetre : 1.0;
    const int decimals = inches ? 4 : 3;
    auto length = [&](const char *label, double millimetres) {
        // Counted from 0, the label is piece 6 and the value piece 9 between the tabs. The Units
        // and Material rows use the same tabs, so all values stay in one column.
        return format("\t\t\t\t\t\t%s\t\t\t%.*f", label, decimals, millimetres * scale);
    };

    job.setMargins(20, 20, 20, 10);
    std::vector<double> tabs;
    // Stops at 0, 10, 20 and so on up to 190 mm.
    for (int i = 0; i < kTabStops; ++i)
        tabs.push_back(i * kTabSpacing);
    job.setTabs(tabs);

    job.selectFont(PrintFontRole::Title);
    centred(job, "RU Vize Program Listing", 1);
    job.selectFont(PrintFontRole::Subtitle);
    centred(job, fileName(program), 2);

    job.selectFont(PrintFontRole::Body);
    const ProgramHeader &header = program.header();
    line(job, inches ? "\t\t\t\t\t\tUnits\t\t\tINCHES" : "\t\t\t\t\t\tUnits\t\t\tMM");
    line(job, format("\t\t\t\t\t\tMaterial\t\t\t%s", materialName(program.material())));
    line(job, length("Stock Length", header.stockLength));
    line(job, length("Stock Width", header.stockWidth));
    line(job, length("Stock Height", header.stockHeight));
    line(job, length("X Origin", header.originX));
    line(job, length("Y Origin", header.originY));
    line(job, length("Z Origin", header.originZ));

    job.advance(2);
    job.selectFont(PrintFontRole::Heading);
    centred(job, "TOOLS", 1);
    job.selectFont(PrintFontRole::Body);
    const ToolTable &tools = program.toolTable();
    centred(job, format("Number of tools %d", tools.definedCount()), 2);
    for (int index = 0; index < ToolTable::kToolCount; ++index) {
        const ToolEntry &tool = tools[index];
        if (tool.type == ToolType::NotUsed)
            continue;
        // The four rows below take five line advances, as the last one counts double. Asking for
        // six moves a tool that would not fit to the next page as a whole.
        job.keepTogether(kToolBlockLines);
        // Tools are stored from 0 but printed from 1, with at least two digits: index 0 prints as
        // 01.
        line(job, format("\t\t\t\t\t\tTool Index\t\t\t%2.2d", index + 1));
        line(job, format("\t\t\t\t\t\tTool Type\t\t\t%s", toolTypeName(tool.type)));
        line(job, length("Tool Diameter", tool.diameter));
        line(job, length("Tool Z offset", tool.lengthOffset), 2);
    }

    job.advance(2);
    job.selectFont(PrintFontRole::Heading);
    centred(job, "NC Program Code", 2);
    job.selectFont(PrintFontRole::Code);
    for (int i = 0; i < program.lineCount(); ++i) {
        // Cancel can be pressed while lines print, so the flag is read again before each one.
        // Leaving the loop still reaches end, which aborts the document and closes the cancel
        // dialog.
        if (job.cancelled())
            break;
        // A copy: input dispatched while the line prints may run commands that edit the
        // program.
        const std::string text = program.line(i);
        // The code starts in field 1, not 0; a tab inside a code line moves on to the next field.
        job.writeText(text, 1, TextAlignment::Left);
        job.advance(1);
    }
    return job.end();
}

} // namespace ruvize
