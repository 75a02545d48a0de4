#include "document/program_editor_document.h"

#include "document/line_layout.h"

namespace ruvize {

namespace {

// Restores line recording however the line operation returns.
class LineRecordingOff {
public:
    LineRecordingOff(NcProgram &program, LineHistory history)
        : program_(program), active_(history == LineHistory::LeftToKey)
    {
        if (active_)
            program_.setLineRecording(false);
    }
    ~LineRecordingOff()
    {
        if (active_)
            program_.setLineRecording(true);
    }
    LineRecordingOff(const LineRecordingOff &) = delete;
    LineRecordingOff &operator=(const LineRecordingOff &) = delete;

private:
    NcProgram &program_;
    bool active_;
};

} // namespace

bool ProgramEditorDocument::fitsLine(const std::string &text, const int *caretColumn) const
{
    std::string laidOut = text;
    int caret = caretColumn ? *caretColumn : 0;
    return formatLine(laidOut, caretColumn ? &caret : nullptr);
}

void ProgramEditorDocument::storeLine(int index, const std::string &text, int *caretColumn)
{
    std::string laidOut = text;
    if (!formatLine(laidOut, caretColumn)) {
        // The editor checks first; should a line still not fit, it is never stored longer
        // than a line holds.
        laidOut.resize(kMaxLineLength);
        if (caretColumn && *caretColumn > static_cast<int>(kMaxLineLength))
            *caretColumn = static_cast<int>(kMaxLineLength);
    }
    program_.editableLine(index) = std::move(laidOut);
    program_.markChanged();
}

bool ProgramEditorDocument::insertLineAt(int index, const std::string &text, LineHistory history)
{
    LineRecordingOff off(program_, history);
    return program_.insertLineAt(index, text, LineNumbering::Plain);
}

bool ProgramEditorDocument::deleteLine(int index, LineHistory history)
{
    LineRecordingOff off(program_, history);
    return program_.deleteLineAt(index);
}

void ProgramEditorDocument::recordEditorKey(int line, int column, char undoKey)
{
    program_.recordEditorKey(line, column, static_cast<std::uint8_t>(undoKey));
}

void ProgramEditorDocument::recordLineReplaced(int index, const std::string &oldText)
{
    program_.recordLineReplaced(index, oldText);
}

} // namespace ruvize
