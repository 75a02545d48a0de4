#include "ui/shell/document_views.h"

namespace ruvize {

EditorView *DocumentViews::followingEditor() const
{
    EditorView *editor = windows_.editor;
    return editor && !editor->editing() ? editor : nullptr;
}

void DocumentViews::programReplaced(std::optional<Units> namedUnits)
{
    if (namedUnits)
        showUnits(*namedUnits);
    if (CanvasView *canvas = windows_.canvas) {
        // The view was fitted to the stock of the program before; this one may differ.
        canvas->fitViewToStock();
        canvas->refresh();
    }
    // A new program is read from its first line: the old scroll position and selection would
    // show it from the middle.
    if (windows_.editor)
        windows_.editor->setCaretLine(0);
    for (RefreshView *view : {static_cast<RefreshView *>(windows_.editor),
                              static_cast<RefreshView *>(windows_.statusPanel),
                              windows_.drawingToolbar, windows_.wizardToolbar}) {
        if (view)
            view->refresh();
    }
}

void DocumentViews::titleChanged(const std::string &title)
{
    if (windows_.mainWindow)
        windows_.mainWindow->setDocumentTitle(title);
}

void DocumentViews::showUnits(Units units)
{
    if (StatusView *status = windows_.statusPanel) {
        status->setDecimals(decimalsOf(units));
        // The positions the panel shows are now in these units; it must say so.
        status->showUnits(units);
    }
}

void DocumentViews::unitsOrStockChanged(Units units)
{
    if (windows_.canvas) {
        windows_.canvas->refresh();
        showUnits(units);
    }
}

void DocumentViews::gridChanged()
{
    if (windows_.canvas)
        windows_.canvas->refresh();
}

bool DocumentViews::countLineChange(EditorView &editor)
{
    if (inAction_ && !editorDeferred_ && ++actionLineChanges_ > kChangesShownSingly) {
        editor.deferPainting(true);
        editorDeferred_ = true;
        return true;
    }
    return false;
}

void DocumentViews::lineInserted(int index)
{
    EditorView *editor = followingEditor();
    if (!editor)
        return;
    linesChanged_ = true;
    const bool justDeferred = countLineChange(*editor);
    editor->setCaretLine(index);
    // Deferred, one refresh marks the whole picture for the action's end; more add nothing.
    if (!editorDeferred_ || justDeferred)
        editor->refresh();
}

void DocumentViews::linesInserted(int first, int count)
{
    EditorView *editor = followingEditor();
    if (!editor)
        return;
    linesChanged_ = true;
    countLineChange(*editor);
    // Where inserting the lines one by one would have left the caret: on the last of them.
    editor->setCaretLine(first + count - 1);
    editor->refresh();
}

void DocumentViews::linesRemoved(int /*first*/, int /*count*/)
{
    // The place that Undo or Redo shows next brings the editor up to date.
    if (followingEditor())
        linesChanged_ = true;
}

void DocumentViews::lineChanged(int index)
{
    if (!followingEditor())
        return;
    if (changedLine_ >= 0 && changedLine_ != index)
        linesChanged_ = true;
    changedLine_ = index;
}

void DocumentViews::editReplayedAt(TextPosition place)
{
    EditorView *editor = followingEditor();
    const bool oneLine = !linesChanged_ && changedLine_ == place.line;
    changedLine_ = -1;
    linesChanged_ = false;
    if (!editor)
        return;
    countLineChange(*editor);
    editor->setCaret(place.line, place.column);
    // A key taken back changed only its line: redrawing that line keeps Undo of typing instant.
    if (oneLine)
        editor->redrawLine(place.line);
    else
        editor->refresh();
}

void DocumentViews::drawOnCanvas(const CadEntity &entity, DrawMode mode)
{
    CanvasView *canvas = windows_.canvas;
    if (!canvas)
        return;
    if (inAction_ && ++actionEntityDraws_ > kChangesShownSingly) {
        canvasStale_ = true;
        return;
    }
    // The cursor figures are inverted pixels; they come off first, or drawing under them would
    // leave their trace.
    canvas->toggleCrosshair();
    canvas->drawEntity(entity, mode);
    canvas->toggleCrosshair();
}

void DocumentViews::entityAdded(const CadEntity &entity)
{
    drawOnCanvas(entity, DrawMode::Normal);
}

void DocumentViews::entityRemoved(const CadEntity &entity)
{
    drawOnCanvas(entity, DrawMode::Erase);
}

void DocumentViews::entityChanging(const CadEntity &entity)
{
    drawOnCanvas(entity, DrawMode::Erase);
}

void DocumentViews::entityChanged(const CadEntity &entity)
{
    drawOnCanvas(entity, DrawMode::Normal);
}

void DocumentViews::actionStarted()
{
    inAction_ = true;
    // Undo and Redo replay inside an action: what changed before it is no part of theirs.
    changedLine_ = -1;
    linesChanged_ = false;
}

void DocumentViews::actionEnded()
{
    // The windows may have closed during the action: only one still open is brought up to date.
    if (editorDeferred_ && windows_.editor)
        windows_.editor->deferPainting(false);
    if (canvasStale_ && windows_.canvas)
        windows_.canvas->refresh();
    inAction_ = editorDeferred_ = canvasStale_ = false;
    actionLineChanges_ = actionEntityDraws_ = 0;
}

} // namespace ruvize
