#pragma once

#include "document/document_observer.h"
#include "ui/shell/document_windows.h"

#include <optional>
#include <string>

namespace ruvize {

// The document's observer that keeps the open windows in step with it: the editor's caret
// follows inserted lines and the places Undo puts back, the canvas draws and erases entities,
// the title and the read-outs follow the program. Within a large action (beyond
// kChangesShownSingly changes) the editor defers its painting and the canvas its drawing to
// the action's end, so an import or an Undo of one costs one repaint.
class DocumentViews final : public DocumentObserver {
public:
    // Changes an action shows one by one; a fillet or a short paste stays as quick as ever.
    static constexpr int kChangesShownSingly = 64;

    DocumentWindows &windows() { return windows_; }
    const DocumentWindows &windows() const { return windows_; }

    void programReplaced(std::optional<Units> namedUnits) override;
    void titleChanged(const std::string &title) override;
    void unitsOrStockChanged(Units units) override;
    void gridChanged() override;
    void lineInserted(int index) override;
    void linesInserted(int first, int count) override;
    void linesRemoved(int first, int count) override;
    void lineChanged(int index) override;
    void editReplayedAt(TextPosition place) override;
    void entityAdded(const CadEntity &entity) override;
    void entityRemoved(const CadEntity &entity) override;
    void entityChanging(const CadEntity &entity) override;
    void entityChanged(const CadEntity &entity) override;
    void actionStarted() override;
    void actionEnded() override;

private:
    // The editor when it is open and not making an edit of its own.
    EditorView *followingEditor() const;
    // Counts a change of the editor's lines in an action; beyond the first ones the editor
    // defers its painting. True when it has just begun to defer.
    bool countLineChange(EditorView &editor);
    void drawOnCanvas(const CadEntity &entity, DrawMode mode);
    void showUnits(Units units);

    DocumentWindows windows_;
    bool inAction_ = false;
    int actionLineChanges_ = 0;
    int actionEntityDraws_ = 0;
    bool editorDeferred_ = false;
    bool canvasStale_ = false;
    // Since the editor last showed a replayed place: the line changed in place (-1: none), and
    // whether more than that one line changed.
    int changedLine_ = -1;
    bool linesChanged_ = false;
};

} // namespace ruvize
