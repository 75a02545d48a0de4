/*
 * Adapts an NcProgram to the EditorDocument interface by forwarding, and keeps no lines or state
 * of its own.
 */
#pragma once

#include "document/editor_document.h"
#include "document/nc_program.h"

namespace ruvize {

// The editor's view of the one program document.
class ProgramEditorDocument final : public EditorDocument {
public:
    explicit ProgramEditorDocument(NcProgram &program) : program_(program) {}

    int lineCount() const override { return program_.lineCount(); }
    // No copy is made here, so the reference must not be used after the program changes or drops
    // that line.
    const std::string &lineText(int index) const override { return program_.line(index); }
    bool fitsLine(const std::string &text, const int *caretColumn) const override;
    void storeLine(int index, const std::string &text, int *caretColumn) override;
    bool insertLineAt(int index, const std::string &text, LineHistory history) override;
    bool deleteLine(int index, LineHistory history) override;
    // Unlike deleteLine, this takes no LineHistory, so the caller has no such choice here.
    void deleteLines(int first, int count) override { program_.deleteLinesAt(first, count); }
    void recordEditorKey(int line, int column, char undoKey) override;
    void recordLineReplaced(int index, const std::string &oldText) override;
    void beginAction() override { program_.beginAction(); }
    void endAction() override { program_.endAction(); }

private:
    // Held by reference and not owned: the program must outlive this object.
    NcProgram &program_;
};

} // namespace ruvize
