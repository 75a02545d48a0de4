/*
 * Checks how the tuning in zezerizo.ini reaches the axes, spindle and turret components, and what
 * they use when a value is absent, blank, malformed or out of range. Tests that need stored values
 * write the ini text first and configure the machine afterwards, then compare the components'
 * public fields and the warnings collected in messages. Two tests run the RX60 selection against a
 * simulated mill with RX60 parameters, so default and damaged tuning are both proved by homing and
 * moving it. Another pins the names and order of the hardware lists that selections are spelled
 * from.
 */
#include "machine/component_factory.h"
#include "machine/turret_tool_changer.h"
#include "sim_mill.h"

#include <algorithm>
#include <fstream>

namespace ruvize::testing {
namespace {

class MachineSettings : public SimMill {
protected:
    void writeIni(const std::string &text) { dir.write("zezerizo.ini", text); }
    // Only the axes vary here: the spindle is the RX20 one whichever axes are named, so a test of
    // another spindle has to configure the machine itself. The reference belongs to the components
    // just configured; take a new one after configuring again.
    DcServoAxes &install(const char *axesName)
    {
        machine->configure(splitSelection(std::string("Standard DC control,") + axesName +
                                          ",RX20 Spindle,None,None,None"));
        return axes();
    }
};

TEST_F(MachineSettings, EmptySectionsGiveEachModelItsDefaults)
{
    DcServoAxes &rx20 = install("RX20 Axes");
    EXPECT_EQ(rx20.sectionName(), "MDCAxesRX20");
    EXPECT_EQ(rx20.countsPerUnit[0], 512);
    EXPECT_EQ(rx20.countsPerUnit[1], 1024);
    EXPECT_EQ(rx20.countsPerUnit[2], 1024);
    EXPECT_EQ(rx20.jogLevelVoltage[0][0], 40);
    EXPECT_EQ(rx20.jogLevelVoltage[2][1], 300);
    EXPECT_EQ(rx20.rapidFeedRate, 4000);

    // Configuring again swaps the model within one test, so no RX20 value may carry over: the
    // first jog level of X, for one, goes from 40 to 20.
    DcServoAxes &rx60 = install("RX60 Axes");
    EXPECT_EQ(rx60.sectionName(), "RX60");
    EXPECT_EQ(rx60.countsPerUnit[0], 2867.2);
    EXPECT_EQ(rx60.countsPerUnit[1], 2867.2);
    EXPECT_EQ(rx60.countsPerUnit[2], 4096);
    EXPECT_EQ(rx60.jogLevelVoltage[0][0], 20);
    EXPECT_EQ(rx60.jogLevelVoltage[1][0], 20);
    EXPECT_EQ(rx60.jogLevelVoltage[2][0], 40);
    EXPECT_EQ(rx60.jogLevelVoltage[2][1], 600);
    EXPECT_EQ(rx60.rapidFeedRate, 1000);
    EXPECT_EQ(rx60.maxTravel[1], 120);
    EXPECT_EQ(rx60.acceleration, 500000);
}

TEST_F(MachineSettings, StoredValuesReplaceTheDefaults)
{
    // The fractions in jog_volt=25.9 and spindlerror=12.7 show that both are cut, not rounded, to
    // whole numbers: 25 and 12. The 0.25 of minindexpulse is kept as it is.
    writeIni("[RX60]\nxcounts=3000\njog_volt=25.9\nturn_a=\nminindexpulse=0.25\n"
             "[MDCSpindleRX60]\nspindlerror=12.7\nmaxrpm=5000\n");
    DcServoAxes &rx60 = install("RX60 Axes");
    EXPECT_EQ(rx60.countsPerUnit[0], 3000);
    EXPECT_EQ(rx60.countsPerUnit[1], 3000); // follows xcounts
    EXPECT_EQ(rx60.jogVoltage, 25);
    EXPECT_EQ(rx60.loopIntegralDivisor, 28); // empty means default
    EXPECT_EQ(rx60.minIndexPulse, 0.25);

    // The selection made by install() holds the RX20 spindle, so the [MDCSpindleRX60] values can
    // only show after this one.
    machine->configure(splitSelection("Standard DC control,RX60 Axes,RX60 Spindle,None,None,None"));
    EXPECT_EQ(spindle().sectionName(), "MDCSpindleRX60");
    EXPECT_EQ(spindle().speedTolerance, 12);
    EXPECT_EQ(spindle().maxRpm, 5000);
    // No key was written for this one, so it keeps its default although its section exists.
    EXPECT_EQ(spindle().countsPerRevolution, 1450.6);
}

TEST_F(MachineSettings, CountsThatAreNotPositiveFallBackToTheDefaultWithAWarning)
{
    // One value is no number and the other is a number below the range; both must lead to the
    // default of their own axis. Y has no key here and keeps its 1024 instead of taking the 512
    // that X falls back to.
    writeIni("[MDCAxesRX20]\nxcounts=abc\nzcounts=-5\n");
    DcServoAxes &rx20 = install("RX20 Axes");
    EXPECT_EQ(rx20.countsPerUnit[0], 512);
    EXPECT_EQ(rx20.countsPerUnit[1], 1024);
    EXPECT_EQ(rx20.countsPerUnit[2], 1024);
    // An ASSERT, because the next checks index the first two messages. They also fix the order:
    // xcounts is reported before zcounts.
    ASSERT_GE(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[0].text,
              "The setting xcounts in section [MDCAxesRX20] of zezerizo.ini is not a number; 512 "
              "is used instead.");
    EXPECT_NE(messages.shown()[1].text.find("zcounts"), std::string::npos);
}

TEST_F(MachineSettings, TuningOutOfRangeFallsBackToTheDefaultWithAWarning)
{
    // Every value here is refused except zvolts[2]=2047, which lies exactly on the upper limit of
    // 0 to 2047 and so proves that the limit itself is allowed.
    writeIni("[MDCAxesRX20]\nxvolts[0]=1e9\njog_volt=-20\nxcounts=1e300\nturn_a=0\n"
             "acceleration=nan\nrapidfeedrate=inf\nzvolts[2]=2047\n"
             "[MDCSpindleRX20]\nspindlerror=1e9\nmaxrpm=-1\n");
    DcServoAxes &rx20 = install("RX20 Axes");
    EXPECT_EQ(rx20.jogLevelVoltage[0][0], 40);
    EXPECT_EQ(rx20.jogVoltage, 20);
    EXPECT_EQ(rx20.countsPerUnit[0], 512);
    EXPECT_EQ(rx20.loopIntegralDivisor, 28);
    EXPECT_EQ(rx20.acceleration, 500000);
    EXPECT_EQ(rx20.rapidFeedRate, 4000);
    EXPECT_EQ(rx20.jogLevelVoltage[2][2], 2047);
    EXPECT_EQ(spindle().speedTolerance, 20);
    EXPECT_EQ(spindle().maxRpm, 4000);
    std::vector<std::string> texts;
    for (const auto &shown : messages.shown())
        texts.push_back(shown.text);
    // Compares whole messages, so the wording, the range and the fallback value are all fixed by
    // the checks below.
    const auto has = [&](const std::string &text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    EXPECT_TRUE(has("The setting xvolts[0] in section [MDCAxesRX20] of zezerizo.ini is out of "
                    "range (0 to 2047); 40 is used instead."));
    EXPECT_TRUE(has("The setting turn_a in section [MDCAxesRX20] of zezerizo.ini is out of "
                    "range (0.01 to 1e+09); 28 is used instead."));
    EXPECT_TRUE(has("The setting xcounts in section [MDCAxesRX20] of zezerizo.ini is out of "
                    "range (1 to 1e+06); 512 is used instead."));
    EXPECT_TRUE(has("The setting maxrpm in section [MDCSpindleRX20] of zezerizo.ini is out of "
                    "range (1 to 1e+06); 4000 is used instead."));
    // For these keys only the presence of a warning is checked. The space after the key keeps a
    // longer key that begins alike from matching.
    for (const char *key : {"jog_volt", "acceleration", "rapidfeedrate", "spindlerror"})
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string &text) {
            return text.find(std::string("setting ") + key + " ") != std::string::npos;
        })) << key;
    EXPECT_FALSE(std::any_of(texts.begin(), texts.end(), [](const std::string &text) {
        return text.find("zvolts[2]") != std::string::npos;
    }));
}

// Values that are no number, or that would make a wait without end, in every component.
TEST_F(MachineSettings, EveryDamagedValueOfEveryComponentGivesItsDefaultWithAWarningOnce)
{
    // Each line damages its value in another way: trailing letters (12mm must not pass as 12),
    // hexadecimal (0x10), nan, inf, zero, a negative, and magnitudes too small or too large to
    // use. The blank spindlerror is the exception and counts as not set.
    writeIni("[MDCAxesRX20]\njog_volt=abc\nacceleration=1e-300\nrapidfeedrate=12mm\n"
             "xfollowlimit=nan\nzfollowlimit=0\n"
             "[MDCSpindleRX20]\npida=1e-300\nspindlerror= \n"
             "[MDCToolchanger]\ntoolz1=nan\ntoolz2=inf\nzfeed=1e-300\ntimeout1=1e300\n"
             "timeout2=-5\ntimeout3=0x10\n");
    const std::string turretMill = "Standard DC control,RX20 Axes,RX20 Spindle,None,"
                                   "Standard stepper control turret,None";
    machine->configure(splitSelection(turretMill));
    // A cast to a reference throws if the slot holds another kind of tool changer, so the turret
    // fields are never read from the wrong object.
    const auto &turret =
        dynamic_cast<const TurretToolChanger &>(machine->components().toolChanger());
    struct Expected {
        const char *key;
        double value;
        double fallback;
    };
    // The two following limits have no fixed default; it is worked out from other tuning. With the
    // feed fallen back to 4000, X gives 4000 / 60 * 0.05 + 2047 / 512, about 7.33, and Z with its
    // 1024 counts about 5.33. A damaged rapidfeedrate that slipped through would therefore upset
    // these rows too.
    const Expected expected[] = {
        {"jog_volt", double(axes().jogVoltage), 20},
        {"acceleration", axes().acceleration, 500000},
        {"rapidfeedrate", axes().rapidFeedRate, 4000},
        {"xfollowlimit", axes().followingLimit[0], 4000 / 60.0 * 0.05 + 2047 / 512.0},
        {"zfollowlimit", axes().followingLimit[2], 4000 / 60.0 * 0.05 + 2047 / 1024.0},
        {"pida", spindle().holdDivisor, 20},
        {"toolz1", turret.clampHeight, -84.85},
        {"toolz2", turret.clearHeight, -1},
        {"zfeed", turret.zFeed, 1000},
        {"timeout1", double(turret.armTimeout), 10000},
        {"timeout2", double(turret.grabTimeout), 10000},
        {"timeout3", double(turret.releaseTimeout), 10000},
    };
    for (const Expected &e : expected) {
        EXPECT_DOUBLE_EQ(e.value, e.fallback) << e.key;
        const auto warnings =
            std::count_if(messages.shown().begin(), messages.shown().end(), [&](const auto &m) {
                return m.text.find(std::string("setting ") + e.key + " ") != std::string::npos;
            });
        // Exactly one: none would hide the damage from the operator, and a second would mean that
        // the value is reported each time it is read.
        EXPECT_EQ(warnings, 1) << e.key;
    }
    EXPECT_EQ(spindle().speedTolerance, 20); // blank is no value: the default, no warning
    // The total equals the 12 rows of the table, so no message came from anything else, the blank
    // spindlerror included.
    EXPECT_EQ(messages.shown().size(), std::size(expected));

    // Built again (as Configure does), the same damaged values are not reported again.
    machine->configure(splitSelection(turretMill));
    EXPECT_EQ(messages.shown().size(), std::size(expected));
}

TEST_F(MachineSettings, TheFactoryOffersTheHardwareInListOrder)
{
    // The vectors are compared element by element, so a reordered list fails as surely as a
    // missing or renamed entry.
    const ComponentFactory &factory = ComponentFactory::standard();
    EXPECT_EQ(factory.choiceNames(ComponentSlot::Interface),
              (std::vector<std::string>{"None", "Standard DC control", "Parallel Interface"}));
    EXPECT_EQ(
        factory.choiceNames(ComponentSlot::Axes),
        (std::vector<std::string>{"None", "RX20 Axes", "RX60 Axes", "Integrated DC control"}));
    EXPECT_EQ(factory.choiceNames(ComponentSlot::Spindle),
              (std::vector<std::string>{"None", "RX20 Spindle", "RX60 Spindle"}));
}

// The RX60 mill with its own plant: the default tuning homes and moves it too.
class Rx60Mill : public SimMill {
protected:
    Rx60Mill() : SimMill(PlantParameters::forRx60()) {}
};

TEST_F(Rx60Mill, HomesAndMovesWithTheDefaultTuning)
{
    assemble("Standard DC control,RX60 Axes,RX60 Spindle,None,None,Standard M codes");
    // An ASSERT, since the positions checked below mean nothing on a mill that did not home.
    ASSERT_EQ(axes().Home(), 0) << faultText();
    EXPECT_EQ(axes().MoveTo(-40, -20, -10, 1000), 0) << faultText();
    EXPECT_NEAR(axes().GetX(), -40, 0.05);
    EXPECT_NEAR(axes().GetY(), -20, 0.05);
    EXPECT_NEAR(axes().GetZ(), -10, 0.05);
    EXPECT_EQ(spindle().SetSpeed(2000), 0) << faultText();
}

TEST_F(Rx60Mill, DamagedTuningStillHomesAndMovesInItsTime)
{
    // "abc" once read as a jog voltage of 0, so the index search never moved and homing
    // failed after 20 s; an acceleration of 1e-300 made a 10 mm move that never ended.
    dir.write("zezerizo.ini", "[RX60]\njog_volt=abc\nacceleration=1e-300\n");
    assemble("Standard DC control,RX60 Axes,RX60 Spindle,None,None,Standard M codes");
    ASSERT_EQ(axes().Home(), 0) << faultText();
    const std::int64_t start = now();
    EXPECT_EQ(axes().MoveTo(-10, 0, 0, 1000), 0) << faultText();
    EXPECT_NEAR(axes().GetX(), -10, 0.05);
    // 10 mm at 1000 mm/min take 0.6 s, so one second of the mill's clock leaves 0.4 s for ramps
    // and settling.
    EXPECT_LT(now() - start, 1000000);
    // One warning for each damaged value; homing and moving add no message of their own.
    EXPECT_EQ(messages.shown().size(), 2u);
}

} // namespace
} // namespace ruvize::testing
