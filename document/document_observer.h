#pragma once

#include "document/editor_document.h"
#include "nc/vocabulary.h"

#include <optional>
#include <string>

namespace ruvize {

class CadEntity;

// What the program document reports about its changes. The document knows no window: the
// views watch it through this interface and decide themselves what to draw or where a caret
// goes. Every notification comes after the change it reports, except entityRemoved (the entity
// is still alive during the call) and entityChanging (the entity is still in its old state).
class DocumentObserver {
public:
    virtual ~DocumentObserver() = default;

    // The document now holds a new or a loaded program; namedUnits: the units its file named.
    virtual void programReplaced(std::optional<Units> /*namedUnits*/) {}
    virtual void titleChanged(const std::string & /*title*/) {}
    // The units, the material or the stock changed (Options > Stock).
    virtual void unitsOrStockChanged(Units /*units*/) {}
    virtual void gridChanged() {}

    virtual void lineInserted(int /*index*/) {}
    // Lines first .. first + count - 1 were inserted at once (Undo of a run removed at once).
    virtual void linesInserted(int /*first*/, int /*count*/) {}
    // Lines first .. first + count - 1 were removed.
    virtual void linesRemoved(int /*first*/, int /*count*/) {}
    virtual void lineChanged(int /*index*/) {}
    // Undo or Redo took an edit back or made it again here: the place to show.
    virtual void editReplayedAt(TextPosition /*place*/) {}

    virtual void entityAdded(const CadEntity & /*entity*/) {}
    virtual void entityRemoved(const CadEntity & /*entity*/) {}
    // An entity is about to change in place, and has changed; always in pairs.
    virtual void entityChanging(const CadEntity & /*entity*/) {}
    virtual void entityChanged(const CadEntity & /*entity*/) {}

    // The outermost operator action (one Undo step) begins and ends: the changes between may be
    // many, and a view may show them once at the end.
    virtual void actionStarted() {}
    virtual void actionEnded() {}
};

} // namespace ruvize
