/*
 * Builds the chain of entities for a contour, either one operator pick at a time or by following
 * touching lines and arcs. Both ways go through append, which moves the position to the entity's
 * far end, so the next search starts there. The mark on an entity doubles as the record that it is
 * used, which keeps it from being taken twice and lets automatic chaining end on a closed contour.
 */
#include "wizards/contour_chain.h"

#include "document/nc_program.h"
#include "wizards/contour.h"

namespace ruvize {

ContourChain::Pick ContourChain::pick(CadEntity &entity)
{
    if (entity.marked)
        return Pick::AlreadyUsed;
    if (!connected(entity.endPoint(1), at_) && !connected(entity.endPoint(2), at_))
        return Pick::NotConnected;
    append(entity);
    return Pick::Appended;
}

bool ContourChain::chainAutomatically(const Chooser &choose)
{
    for (;;) {
        std::vector<CadEntity *> found = candidates();
        if (found.empty())
            return true;
        if (found.size() == 1) {
            append(*found.front());
            continue;
        }
        std::size_t offer = found.size() - 1;
        for (bool chosen = false; !chosen;) {
            CadEntity &offered = *found[offer];
            // Marked while the question is open, so the operator sees which entity is meant.
            setMarked(offered, true);
            switch (choose(offered)) {
            case ChainAnswer::Yes:
                append(offered);
                chosen = true;
                break;
            case ChainAnswer::No:
                setMarked(offered, false);
                // Steps backwards and wraps: with three candidates the offers run 2, 1, 0, 2.
                offer = offer == 0 ? found.size() - 1 : offer - 1;
                break;
            case ChainAnswer::Cancel:
                // The offered entity is not in entities_ yet, so clear() would leave it marked.
                setMarked(offered, false);
                clear();
                return false;
            }
        }
    }
}

void ContourChain::clear()
{
    for (CadEntity *entity : entities_)
        setMarked(*entity, false);
    entities_.clear();
}

bool ContourChain::keepIfAllDrawn()
{
    // Only compares addresses, without reading through them, because an entity may be gone.
    std::vector<CadEntity *> drawn;
    for (CadEntity *entity : entities_)
        for (int index = 0; index < program_.entityCount(); ++index)
            if (program_.entityAt(index) == entity)
                drawn.push_back(entity);
    if (drawn.size() == entities_.size())
        return true;
    // Narrowing the chain first makes clear() touch only entities still in the drawing.
    entities_ = std::move(drawn);
    clear();
    return false;
}

std::vector<CadEntity *> ContourChain::candidates() const
{
    std::vector<CadEntity *> found;
    for (std::optional<EntitySlot> slot = program_.nextEntity(0); slot;
         slot = program_.nextEntity(slot->index + 1)) {
        CadEntity *entity = slot->entity;
        if (entity->marked || (entity->kind() != kLineKind && entity->kind() != kArcKind))
            continue;
        if (connected(entity->endPoint(1), at_) || connected(entity->endPoint(2), at_))
            found.push_back(entity);
    }
    return found;
}

void ContourChain::append(CadEntity &entity)
{
    // Must test against the old position; if both ends touch it, end 2 becomes the new one.
    at_ = connected(entity.endPoint(1), at_) ? entity.endPoint(2) : entity.endPoint(1);
    entities_.push_back(&entity);
    setMarked(entity, true);
}

void ContourChain::setMarked(CadEntity &entity, bool marked)
{
    // The mark is no edit of the program: nothing is recorded, the views show it.
    program_.changeEntityInPlace(entity, [&] { entity.marked = marked ? 1 : 0; });
}

} // namespace ruvize
