#include "machine/integrated_dc_axes.h"
#include "machine/turret_tool_changer.h"
#include "settings/settings.h"
#include "sim_mill.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <array>

namespace ruvize::testing {
namespace {

// Counts how often a file in a directory is replaced while this watches: each replacement
// renames a temporary file of its own (".NAME-PID-XXXXXX") over it. The temporary names are
// counted, since the kernel folds repeated identical events (the renames onto NAME) into one.
class ReplacementCounter {
public:
    ReplacementCounter(const std::filesystem::path &directory, std::string name)
        : fd_(inotify_init1(IN_NONBLOCK)), prefix_("." + name + "-")
    {
        EXPECT_GE(fd_, 0);
        EXPECT_GE(inotify_add_watch(fd_, directory.c_str(), IN_MOVED_FROM), 0);
    }
    ~ReplacementCounter() { close(fd_); }
    ReplacementCounter(const ReplacementCounter &) = delete;
    ReplacementCounter &operator=(const ReplacementCounter &) = delete;

    int replacements()
    {
        alignas(inotify_event) std::array<char, 16384> buffer{};
        ssize_t length = 0;
        while ((length = read(fd_, buffer.data(), buffer.size())) > 0) {
            for (ssize_t at = 0; at < length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer.data() + at);
                if (event->len > 0 && std::string(event->name).starts_with(prefix_))
                    ++seen_;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return seen_;
    }

private:
    int fd_;
    std::string prefix_;
    int seen_ = 0;
};

// A settings file with what a save must keep: comments, a CR line end, another section after
// the component's, a key of its own section the component does not know.
constexpr const char *kStoredFile = "; workshop tuning\n"
                                    "[MachineConfiguration]\r\n"
                                    "Current=Standard DC control,RX20 Axes\n"
                                    "\n"
                                    "[MDCAxesRX20]\n"
                                    "xcounts=500\n"
                                    "note=kept\n"
                                    "\n"
                                    "[Defaults]\n"
                                    "verspeed=0.5\n";

class TuningTableTest : public SimMill {
protected:
    // Saves the component, and makes the file its keys written one by one would give.
    void expectOneReplacementLikeSingleWrites(const std::string &section, const TuningTable &table,
                                              const std::function<void()> &save)
    {
        TempDir reference;
        reference.write("zezerizo.ini", kStoredFile);
        const Settings singleWrites(reference.path().string());
        int saved = 0;
        for (const TunedSetting &setting : table) {
            if (setting.place.controlId == 0)
                continue;
            singleWrites.writeSetting(section, setting.key, setting.member.get());
            ++saved;
        }
        ASSERT_GT(saved, 0);

        dir.write("zezerizo.ini", kStoredFile);
        ReplacementCounter counter(dir.path(), "zezerizo.ini");
        save();
        EXPECT_EQ(counter.replacements(), 1) << section;
        EXPECT_EQ(TempDir::read(dir.file("zezerizo.ini")),
                  TempDir::read(reference.file("zezerizo.ini")))
            << section;
    }
};

TEST_F(TuningTableTest, AWholeComponentSaveReplacesTheFileOnceAsSingleWritesWould)
{
    machine->configure(splitSelection("Standard DC control,RX20 Axes,RX20 Spindle,None,"
                                      "Standard stepper control turret,None"));
    DcServoAxes &dcAxes = axes();
    dcAxes.maxTravel[1] = 130.25;
    dcAxes.jogVoltage = 25;
    dcAxes.jogLevelVoltage[2][1] = 333;
    expectOneReplacementLikeSingleWrites(dcAxes.sectionName(), dcAxes.tuningTable(),
                                         [&] { dcAxes.SaveSettings(); });

    DcSpindle &dcSpindle = spindle();
    dcSpindle.maxRpm = 3500;
    expectOneReplacementLikeSingleWrites(dcSpindle.sectionName(), dcSpindle.tuningTable(),
                                         [&] { dcSpindle.SaveSettings(); });

    auto &turret = dynamic_cast<TurretToolChanger &>(machine->components().toolChanger());
    turret.grabTimeout = 4000;
    expectOneReplacementLikeSingleWrites(turret.sectionName(), turret.tuningTable(),
                                         [&] { turret.SaveSettings(); });
}

TEST_F(TuningTableTest, WhatASaveStoresIsReadBackByTheLoad)
{
    assemble();
    axes().maxTravel[0] = 250.5;
    axes().homeVoltage = 700;
    axes().acceleration = 250000;
    axes().SaveSettings();
    machine->configure(splitSelection(kRx20Mill));
    EXPECT_EQ(axes().maxTravel[0], 250.5);
    EXPECT_EQ(axes().homeVoltage, 700);
    EXPECT_EQ(axes().acceleration, 250000);
    EXPECT_TRUE(messages.shown().empty());
}

// Axes given a board without what they need refuse the move and say why, instead of waiting
// for a timer that is not there or reporting a move the chip never got.
TEST_F(TuningTableTest, AxesOnABoardOfTheWrongKindRefuseToMoveWithTheReason)
{
    struct Case {
        const char *selection;
        const char *message;
    };
    const Case cases[] = {
        {"Parallel Interface,RX20 Axes,RX20 Spindle,None,None,None", DcServoAxes::kNoDcBoard},
        {"None,RX60 Axes,None,None,None,None", DcServoAxes::kNoDcBoard},
        {"Standard DC control,Integrated DC control,None,None,None,None",
         IntegratedDcAxes::kNoLink},
    };
    for (const Case &c : cases) {
        machine->configure(splitSelection(c.selection));
        fault().clear();
        AxesComponent &installed = machine->components().axes();
        EXPECT_EQ(installed.MoveTo(-5, -5, -5, 1000), 1) << c.selection;
        ASSERT_TRUE(fault().pending()) << c.selection;
        EXPECT_STREQ(fault().text(), c.message) << c.selection;
    }
}

} // namespace
} // namespace ruvize::testing
