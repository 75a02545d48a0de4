#include "document/program_file.h"

#include "cad/cad_record.h"
#include "document/nc_program.h"
#include "platform/file_io.h"
#include "platform/message_box.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <memory>

namespace ruvize {
namespace {

bool fail(NcProgram &program, const char *message)
{
    program.messages().inform(message);
    return false;
}

bool readCad(NcProgram &program, TextScanner &in)
{
    for (;;) {
        char marker = 0;
        if (in.scan("( %c", {&marker}) != 1)
            return fail(program, "Error in the CAD data.");
        switch (marker) {
        case 'G': {
            double spacing = 0.0;
            if (in.scan("%lf\n", {&spacing}) != 1 || !std::isfinite(spacing))
                return fail(program, "Error in CAD grid data.");
            program.setGridSpacing(spacing);
            break;
        }
        case 'E':
            in.skipSpace();
            return true;
        default: {
            EntityRecordRead record = readEntityRecord(in, marker);
            if (!record.entity)
                return fail(program, record.error);
            program.addEntity(std::move(record.entity));
            break;
        }
        }
    }
}

bool isBlankOrReturn(char c)
{
    return c == ' ' || c == '\r';
}

// The text of one physical line as stored: without its line end (the line feed and every
// carriage return and blank before it, however many), and cut at a NUL byte, which no program
// line can hold. Taking all of them, not one, is what makes a saved file read back as the
// same lines: the next read would take the one left over.
void trimLine(std::string &text)
{
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    std::size_t nul = text.find('\0');
    if (nul != std::string::npos)
        text.resize(nul);
    while (!text.empty() && isBlankOrReturn(text.back()))
        text.pop_back();
}

// The first code line as the reader of the saved file will see it: the white space after the
// end-of-CAD record is skipped, so leading blank lines and the leading blanks of the first line
// are not part of the program. False when nothing of the line is left.
bool keepAsFirstLine(std::string &text)
{
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    text.erase(0, start);
    return !text.empty();
}

} // namespace

ProgramRead readProgram(NcProgram &program, std::FILE *file)
{
    TextScanner in(file);
    // The header format's line break matches a bare CR too, so such a file would load as one
    // long scrambled code line: refuse it and say why.
    if (in.firstLineEndIsBareReturn())
        return {fail(program, kReturnOnlyLineEnds)};
    ProgramHeader &header = program.header();
    int material = program.material();
    int toolCount = 0;
    int converted = in.scan(
        "(  Material %d  Length %lf  Width %lf Height %lf  Origin %lf,%lf,%lf  Num tools %d\n",
        {&material, &header.stockLength, &header.stockWidth, &header.stockHeight, &header.originX,
         &header.originY, &header.originZ, &toolCount});
    if (converted >= 1)
        program.setMaterial(material);
    // A stock of "nan" or "inf" is no header RU Vize wrote.
    const bool finite = std::isfinite(header.stockLength) && std::isfinite(header.stockWidth) &&
                        std::isfinite(header.stockHeight) && std::isfinite(header.originX) &&
                        std::isfinite(header.originY) && std::isfinite(header.originZ);
    if (converted != 8 || !finite)
        return {fail(program, "This file is not an NC PROGRAM")};
    if (!program.toolTable().readToolLines(in, toolCount, program.messages()))
        return {};
    if (!readCad(program, in))
        return {};

    program.clearChanged();
    program.clearLines();
    bool unitsDecided = false;
    std::string text;
    while (in.readLine(text, kMaxLineLength)) {
        trimLine(text);
        if (program.lineCount() == 0 && !keepAsFirstLine(text))
            continue;
        // A line that padding would lengthen beyond its buffer is kept as it was read (it
        // already fits), rather than cut.
        formatLine(text);
        if (!unitsDecided) {
            if (text.find("G70") != std::string::npos) {
                program.setUnits(Units::Inches);
                unitsDecided = true;
            } else if (text.find("G71") != std::string::npos) {
                program.setUnits(Units::Millimetres);
                unitsDecided = true;
            }
        }
        program.appendLine(std::move(text));
        text = std::string();
    }
    return {true, unitsDecided};
}

bool ProgramWriter::writeSome(std::size_t items)
{
    if (part_ == Part::Head) {
        const ProgramHeader &header = program_.header();
        HeaderLine line{program_.material(), header.stockLength, header.stockWidth,
                        header.stockHeight,  header.originX,     header.originY,
                        header.originZ};
        failed_ = !program_.toolTable().writeHeaderAndTools(out_, line);
        part_ = Part::Entities;
    }
    for (; !failed_ && part_ != Part::Done && items > 0; --items) {
        if (part_ == Part::Entities && next_ < program_.entityCount()) {
            if (const CadEntity *entity = program_.entityAt(next_))
                failed_ = !entity->write(out_);
            ++next_;
        } else if (part_ == Part::Entities) {
            std::string grid = "( G ";
            appendFixed6(grid, program_.gridSpacing());
            grid += "\n( E\n";
            failed_ = !out_.put(grid);
            part_ = Part::Lines;
            next_ = 0;
        } else if (next_ < program_.lineCount()) {
            failed_ = !out_.put(program_.line(next_)) || !out_.put("\n");
            ++next_;
        } else {
            part_ = Part::Done;
        }
    }
    return failed_ || part_ == Part::Done;
}

bool writeProgram(NcProgram &program, std::FILE *file)
{
    FileSink out(file);
    ProgramWriter writer(program, out);
    writer.writeSome(std::numeric_limits<std::size_t>::max()); // all of it in one go
    if (writer.failed() || !out.flush())
        return fail(program, "Disk Full/Disk IO Error - Program not saved correctly");
    return true;
}

} // namespace ruvize
