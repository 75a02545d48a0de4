#include "document/cad_edit.h"
#include "document/nc_program.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>

namespace ruvize {
namespace {

// A program with a line and an arc to change.
class CadEdit : public ::testing::Test {
protected:
    template <class Entity> Entity &add(std::unique_ptr<Entity> entity)
    {
        Entity &added = *entity;
        program.addEntity(std::move(entity));
        return added;
    }

    testing::TempDir dir;
    testing::ScriptedMessageBoxes messages;
    NcProgram program{messages, dir.path()};
    CadLine &line = add(std::make_unique<CadLine>(Point3{0, 0, 0}, Point3{10, 0, 0}));
    CadArc &arc = add(std::make_unique<CadArc>(Point3{0, 0, 0}, 5, 0, 3));
};

TEST_F(CadEdit, SettersCanBeUndone)
{
    setLineEnd(program, line, 1, 1, 2, 3);
    EXPECT_EQ(line.endPoint(1), (Point3{1, 2, 3}));
    setLineEnd(program, line, 2, 7, 8, 9);
    EXPECT_EQ(line.endPoint(2), (Point3{7, 8, 9}));
    setArcAngles(program, arc, 1, 2);
    EXPECT_EQ(arc.startAngle, 1);
    EXPECT_EQ(arc.endAngle, 2);

    program.undo();
    EXPECT_EQ(arc.startAngle, 0);
    EXPECT_EQ(arc.endAngle, 3);
    program.undo();
    EXPECT_EQ(line.endPoint(2), (Point3{10, 0, 0}));
    program.undo();
    EXPECT_EQ(line.endPoint(1), (Point3{0, 0, 0}));
}

// A trim changes the program as much as a new line does: unmarked, Exit would not ask to save
// it and the recovery copy would never follow it.
TEST_F(CadEdit, SettersMarkTheProgramChanged)
{
    const std::function<void()> edits[] = {[&] { setLineEnd(program, line, 2, 4, 0, 0); },
                                           [&] { setArcAngles(program, arc, 1, 2); }};
    for (const auto &edit : edits) {
        program.clearChanged(); // as after a save
        const std::uint64_t before = program.editCount();
        edit();
        EXPECT_TRUE(program.changed());
        EXPECT_EQ(program.editCount(), before + 1);
    }
}

} // namespace
} // namespace ruvize
