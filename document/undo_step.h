#pragma once

namespace ruvize {

// Makes everything done in its lifetime one step of Undo and Redo: the document's beginAction
// on entry and endAction however the scope is left. Steps nest; the outermost one counts.
template <typename Document> class UndoStep {
public:
    explicit UndoStep(Document &document) : document_(document) { document_.beginAction(); }
    ~UndoStep() { document_.endAction(); }
    UndoStep(const UndoStep &) = delete;
    UndoStep &operator=(const UndoStep &) = delete;

private:
    Document &document_;
};

} // namespace ruvize
