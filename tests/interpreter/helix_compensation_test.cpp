// Cutter compensation of helices: the XY path is offset as an arc's is, Z goes with the angle.
#include "tests/interpreter/cycle_run_fixture.h"

#include <gtest/gtest.h>

namespace ruvize {
namespace {

using testing::CycleRun;

TEST(HelixCompensation, TheOffsetPathRisesAsTheProgrammedOne)
{
    struct Case {
        std::vector<std::string> lines;
        std::string moves;
    };
    // Tool 1 is 4 mm across. "H(centre|from>to|radius|end Z)" is a helix.
    const Case cases[] = {
        // Inside the turn (G41 counter-clockwise): radius 10 - 2, from Z20 down to Z16.
        {{"N5 T1 M06", "N6 G41", "N10 G03 X20 Y0 Z16 I10 J0", "N11 M05"},
         "T1 R(0,0,20) F(2,0,20) H(10,0,20|180>360|8|16) Sp0"},
        // A helical ramp down a bore, two turns, then the bottom turn at its depth: every turn
        // joins the next one on its offset circle.
        {{"N5 T1 M06", "N6 G41", "N10 G01 X0 Y-10", "N11 G03 X0 Y-10 Z18 I0 J10",
          "N12 G03 X0 Y-10 Z16 I0 J10", "N13 G03 X0 Y-10 I0 J10", "N14 G40", "N15 M02"},
         "T1 R(0,0,20) F(0,-8,20) H(0,0,20|270>630|8|18) H(0,0,18|270>630|8|16) "
         "A(0,0,16|270>630|8)"},
        // Outside the turn (G42 counter-clockwise), and on along a straight move at the
        // helix's depth: the helix ends where the offset line meets its circle.
        {{"N5 T1 M06", "N6 G42", "N10 G01 X0 Y-10", "N11 G03 X10 Y0 Z15 I0 J10", "N12 G01 X10 Y10",
          "N13 M05"},
         "T1 R(0,0,20) F(0,-12,20) H(0,0,20|270>360|12|15) F(12,10,15) Sp0 F(12,10,15)"},
        // The look-ahead takes a full helical turn for the arc it is, not for a plunge (it
        // ends above its start): the move before joins its offset circle.
        {{"N5 T1 M06", "N6 G41", "N10 G01 X-10 Y-10", "N11 G01 X0 Y-10",
          "N12 G03 X0 Y-10 Z16 I0 J10", "N13 M05"},
         "T1 R(0,0,20) F(-10,-8,20) F(0,-8,20) H(0,0,20|270>630|8|16) Sp0"},
        // A full turn whose join with the next move ends it a little past its start: more
        // than half a turn goes in two halves, each taking half the depth.
        {{"N5 T1 M06", "N6 G41", "N10 G01 X0 Y-10", "N11 G03 X0 Y-10 Z16 I0 J10",
          "N12 G01 X10 Y-14", "N13 M05"},
         "T1 R(0,0,20) F(0,-8,20) H(0,0,20|270>451.305|8|18) H(0,0,18|91.305>272.611|8|16) "
         "F(10.743,-12.143,16) Sp0 F(10.743,-12.143,16)"},
    };
    for (const Case &c : cases) {
        CycleRun run;
        run.run(c.lines);
        EXPECT_EQ(run.moves(), c.moves) << c.lines[2];
    }
}

} // namespace
} // namespace ruvize
