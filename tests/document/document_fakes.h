/*
 * Stands in for the editor, canvas, title, refresh and status views, so that document code can be
 * tested without windows. The fakes keep what they are told in public members, as last values,
 * counters or ordered logs, and the tests read these or set them beforehand. They do not act on
 * the document themselves.
 */
#pragma once

#include "cad/cad_entity.h"
#include "document/nc_program.h"
#include "support/viewed_document.h"
#include "ui/shell/document_views.h"

#include <functional>
#include <string>
#include <vector>

namespace ruvize::testing {

// An editor that keeps a caret and records what the document asked of it.
class FakeEditor final : public EditorView {
public:
    int caretLine() const override { return line; }
    void setCaretLine(int value) override { line = value; }
    void setCaret(int lineValue, int columnValue) override
    {
        line = lineValue;
        column = columnValue;
    }
    void redrawLine(int value) override { redrawnLines.push_back(value); }
    void refresh() override { ++refreshes; }
    void deferPainting(bool defer) override { deferred = defer; }
    bool editing() const override { return false; }

    // Starts before the first line, so that inserting at caretLine() + 1 puts the first line at
    // index 0.
    int line = -1;
    int column = 0;
    int refreshes = 0;
    bool deferred = false;
    std::vector<int> redrawnLines;
};

// A canvas that projects model millimetres 1:1 onto pixels and logs its drawing.
class FakeCanvasView final : public CanvasView {
public:
    void refresh() override { log.push_back("refresh"); }
    void fitViewToStock() override { log.push_back("fit"); }
    void toggleCrosshair() override { log.push_back("crosshair"); }
    void drawEntity(const CadEntity &entity, DrawMode mode) override
    {
        // Logged as "draw <kind> <mode>", both as numbers, in one log with the other calls so that
        // their order can be checked.
        log.push_back("draw " + std::to_string(entity.kind()) + " " +
                      std::to_string(static_cast<int>(mode)));
    }
    ScreenPoint project(double x, double y, double) const override
    {
        // Pixel rows grow downwards, hence the negated y. The casts cut towards zero, so (1.9,
        // 2.5) lands on (1, -2), and the height plays no part.
        return {static_cast<int>(x), static_cast<int>(-y)};
    }
    std::vector<std::string> log;
};

class FakeTitle final : public TitleView {
public:
    void setDocumentTitle(const std::string &title) override { titles.push_back(title); }
    std::vector<std::string> titles;
};

class FakeRefresh final : public RefreshView {
public:
    void refresh() override { ++refreshes; }
    int refreshes = 0;
};

class FakeStatus final : public StatusView {
public:
    void refresh() override { ++refreshes; }
    void setDecimals(int value) override { decimals = value; }
    void showUnits(Units value) override { shownUnits = static_cast<int>(value); }
    int refreshes = 0;
    // -1 means that the setter has not been called.
    int decimals = -1;
    int shownUnits = -1;
};

} // namespace ruvize::testing
