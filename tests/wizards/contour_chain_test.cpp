/*
 * Exercises the contour chain on a small drawing, first with entities picked by hand and then with
 * the chain finding its own way. The fixture's program owns the entities, and the chain refers to
 * them and sets their marked flag while it holds them. A recording canvas, attached through the
 * viewed document, shows what was redrawn. In the automatic test a callback plays the operator,
 * answering from a list wherever more than one way leads on.
 */
#include "cad/cad_arc.h"
#include "cad/cad_line.h"
#include "cad/cad_point.h"
#include "document/nc_program.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"
#include "support/viewed_document.h"
#include "wizards/contour_chain.h"

#include <gtest/gtest.h>

#include <numbers>

namespace ruvize {
namespace {

// Remembers the marked state each entity was drawn with.
class MarkingCanvas final : public CanvasView {
public:
    void refresh() override {}
    void fitViewToStock() override {}
    void toggleCrosshair() override {}
    void drawEntity(const CadEntity &entity, DrawMode) override
    {
        // The flag is copied at the time of drawing, because the entity may be marked or unmarked
        // again before the test looks.
        drawn.push_back({&entity, entity.marked != 0});
    }
    ScreenPoint project(double, double, double) const override { return {}; }
    std::vector<std::pair<const CadEntity *, bool>> drawn;
};

class ChainTest : public ::testing::Test {
protected:
    ChainTest() : program(messages, dir.path()) { viewed.windows().canvas = &canvas; }

    CadEntity &line(Point3 a, Point3 b)
    {
        program.addEntity(std::make_unique<CadLine>(a, b));
        // A new entity goes to the end of the list, so the last index finds it; the program keeps
        // ownership.
        return *program.entityAt(program.entityCount() - 1);
    }
    CadEntity &arc(Point3 centre, double radius, double start, double end)
    {
        program.addEntity(std::make_unique<CadArc>(centre, radius, start, end));
        return *program.entityAt(program.entityCount() - 1);
    }

    testing::TempDir dir;
    testing::ScriptedMessageBoxes messages;
    NcProgram program;
    MarkingCanvas canvas;
    testing::ViewedDocument viewed{program};
};

TEST_F(ChainTest, ManualPicksMustTouchTheChainAndAreUsedOnce)
{
    CadEntity &first = line({0, 0, 0}, {10, 0, 0});
    CadEntity &second = line({10, 20, 0}, {10.004, 0.005, 0}); // end 2 within the tolerance
    CadEntity &apart = line({30, 0, 0}, {40, 0, 0});
    ContourChain chain(program, {0, 0, 0});
    EXPECT_EQ(chain.pick(first), ContourChain::Pick::Appended);
    // The first line still touches the chain's end at 10, 0, so this shows that a used entity is
    // reported as such even where it would connect.
    EXPECT_EQ(chain.pick(first), ContourChain::Pick::AlreadyUsed);
    EXPECT_EQ(chain.pick(apart), ContourChain::Pick::NotConnected);
    EXPECT_EQ(chain.pick(second), ContourChain::Pick::Appended);
    // The second line was entered at its end 2, so the chain moves on to its end 1.
    EXPECT_EQ(chain.position(), (Point3{10, 20, 0}));
    EXPECT_EQ(chain.entities(), (std::vector<CadEntity *>{&first, &second}));
    EXPECT_TRUE(first.marked && second.marked && !apart.marked);
    chain.clear();
    EXPECT_FALSE(first.marked || second.marked);
    EXPECT_TRUE(chain.entities().empty());
    EXPECT_EQ(canvas.drawn.back(), (std::pair<const CadEntity *, bool>{&second, false}));
}

TEST_F(ChainTest, AutomaticChainingAsksWhereTheWaySplitsAndFollowsTheOnlyWayOn)
{
    // This point lies on the corner of bottom and round, yet is never offered: it does not count
    // as a way on.
    program.addEntity(std::make_unique<CadPoint>(10.0, 0.0, 0.0));
    CadEntity &bottom = line({0, 0, 0}, {10, 0, 0});
    // The half circle runs from 10, 0 to 10, 10 and closes the loop with the three lines, so the
    // only split is at the start.
    CadEntity &round = arc({10, 5, 0}, 5, -std::numbers::pi / 2, std::numbers::pi / 2);
    CadEntity &top = line({0, 10, 0}, {10, 10, 0});
    CadEntity &back = line({0, 10, 0}, {0, 0, 0});
    struct Case {
        std::vector<ChainAnswer> answers;
        std::vector<CadEntity *> offers;
        bool complete;
        std::vector<CadEntity *> chain;
    } cases[] = {
        // The latest candidate in the list comes first, then the earlier one.
        {{ChainAnswer::No, ChainAnswer::Yes},
         {&back, &bottom},
         true,
         {&bottom, &round, &top, &back}},
        // After the last candidate the offers go round again.
        {{ChainAnswer::No, ChainAnswer::No, ChainAnswer::Yes},
         {&back, &bottom, &back},
         true,
         {&back, &top, &round, &bottom}},
        {{ChainAnswer::Cancel}, {&back}, false, {}},
    };
    for (const Case &c : cases) {
        ContourChain chain(program, {0, 0, 0});
        std::vector<CadEntity *> offers;
        std::size_t answer = 0;
        const bool complete = chain.chainAutomatically([&](CadEntity &offered) {
            offers.push_back(&offered);
            EXPECT_TRUE(offered.marked);
            // A question beyond the scripted answers gets Cancel, which ends the chaining, and the
            // extra offer then fails the comparison below.
            return answer < c.answers.size() ? c.answers[answer++] : ChainAnswer::Cancel;
        });
        EXPECT_EQ(complete, c.complete);
        EXPECT_EQ(offers, c.offers);
        EXPECT_EQ(chain.entities(), c.chain);
        // Checked while the chain still exists: a declined entity must be unmarked unless it
        // joined later, as back does in the first case.
        for (CadEntity *entity : {&bottom, &round, &top, &back})
            EXPECT_EQ(entity->marked != 0,
                      std::find(c.chain.begin(), c.chain.end(), entity) != c.chain.end());
    }
    // The chain's destructor has unmarked everything.
    EXPECT_FALSE(bottom.marked || round.marked || top.marked || back.marked);
}

} // namespace
} // namespace ruvize
