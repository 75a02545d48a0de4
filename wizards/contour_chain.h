#pragma once

#include "cad/cad_entity.h"

#include <functional>
#include <vector>

namespace ruvize {

class NcProgram;

// The operator's answer when automatic chaining offers one of several ways on.
enum class ChainAnswer { Yes, No, Cancel };

// The chain of a contour being picked: its entities in order and the position reached at its
// far end. Every entity of the chain is marked (drawn in the marked colour) until clear().
class ContourChain {
public:
    enum class Pick { Appended, AlreadyUsed, NotConnected };

    ContourChain(NcProgram &program, const Point3 &start) : program_(program), at_(start) {}
    ~ContourChain() { clear(); }
    ContourChain(const ContourChain &) = delete;
    ContourChain &operator=(const ContourChain &) = delete;

    // Manual chaining: appends an entity the operator picked if it touches the position.
    Pick pick(CadEntity &entity);

    // Automatic chaining: follows the unmarked lines and arcs that touch the position until
    // none is left; where several do, `choose` is asked about each in turn (latest in the
    // entity list first, round again after the last). False when the operator cancelled,
    // which discards the chain.
    using Chooser = std::function<ChainAnswer(CadEntity &offered)>;
    bool chainAutomatically(const Chooser &choose);

    // Unmarks and redraws every entity and empties the chain.
    void clear();
    // The operator may undo or delete entities while the wizard waits for a position. When an
    // entity of the chain is no longer in the drawing, the chain is given up (the others are
    // unmarked) and false is answered.
    bool keepIfAllDrawn();

    const std::vector<CadEntity *> &entities() const { return entities_; }
    std::vector<const CadEntity *> path() const { return {entities_.begin(), entities_.end()}; }
    const Point3 &position() const { return at_; }

private:
    std::vector<CadEntity *> candidates() const;
    void append(CadEntity &entity);
    void setMarked(CadEntity &entity, bool marked);

    NcProgram &program_;
    Point3 at_;
    std::vector<CadEntity *> entities_;
};

} // namespace ruvize
