/*
 * Checks how a machine is put together from component names and how the null and standard
 * components behave. The fixture adds a recording board and a settable spindle to the factory; a
 * test then hands names to a Machine, from the settings file or directly, and calls the components
 * through machine.components(). What they do shows in the fakes: latch writes, port inputs,
 * message boxes, the virtual clock and the machine's fault. Names must be in the factory before a
 * machine is configured, or their slots fall back to None.
 */
#include "machine/machine.h"
#include "machine/null_components.h"
#include "machine/standard_mcodes.h"
#include "platform/port_io.h"
#include "settings/settings.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace ruvize {
namespace {

// A board with output latches that records what is written to them.
class RecordingLatchBoard final : public InterfaceComponent, public OutputLatches {
public:
    using InterfaceComponent::InterfaceComponent;
    int Initialise() override { return 1; }
    int Reset() override { return 1; }
    int CheckEmergencyStop() override { return emergency ? 1 : 0; }
    int CheckLimitSwitches(int, int, int) override { return 0; }
    void Poll() override {}
    // The board is its own latch set, so what an M code sends through this pointer ends up in
    // writes and latch, where the test can read it.
    OutputLatches *outputLatches() override { return this; }
    void WriteOutputs(int port, int value, int mask) override
    {
        writes.push_back({port, value, mask});
        // Bits inside the mask come from value and the others keep their state: latch 0x03 with
        // value 0x10 and mask 0x10 becomes 0x13. The port indexes latch directly, so it must be 0
        // to 2.
        latch[port] = (value & mask) | (latch[port] & ~mask);
    }
    struct Write {
        int port, value, mask;
    };
    std::vector<Write> writes;
    int latch[3] = {0, 0, 0};
    bool emergency = false;
};

// A spindle whose speed reading is set by the test; the first reading of a window is pending.
class ReadingSpindle final : public SpindleComponent {
public:
    using SpindleComponent::SpindleComponent;
    void Jog(double) override {}
    // A positive window starts a measurement and gives no reading; later calls pass zero or less
    // to ask for the result. With pending at 2, the next two calls still give kNoReading and the
    // third returns reading, so a caller has to keep asking.
    double MeasureSpeed(double window) override
    {
        if (window > 0.0) {
            pending = 2;
            return kNoReading;
        }
        return pending-- > 0 ? kNoReading : reading;
    }
    int SetSpeed(double) override { return 0; }
    void Stop() override {}
    int Reverse() override { return 0; }
    void UpdateJog() override {}
    void AttachInterface(InterfaceComponent *) override {}
    double reading = 0.0;
    int pending = 0;
};

class FakePorts final : public PortIo {
public:
    // Indexing the map adds a missing port with value 0, so a port the test never set reads as 0.
    std::uint8_t readByte(std::uint16_t port) override { return inputs[port]; }
    void writeByte(std::uint16_t, std::uint8_t) override {}
    void writeWord(std::uint16_t, std::uint16_t) override {}
    std::map<std::uint16_t, std::uint8_t> inputs;
};

class ComponentFrameworkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        factory.interfaces.add("Latch board", creatorOf<RecordingLatchBoard, InterfaceComponent>());
        factory.spindles.add("Reading spindle", creatorOf<ReadingSpindle, SpindleComponent>());
    }

    // Members are built in this order: the folder must exist before settings takes its path, and
    // it is destroyed after settings.
    testing::TempDir dir;
    Settings settings{dir.path().string()};
    testing::VirtualClock clock{1000};
    FakePorts ports;
    testing::ScriptedMessageBoxes messages;
    ComponentFactory factory;
};

TEST_F(ComponentFrameworkTest, WithoutSettingsEverySlotIsNoneAndProgramsStillMove)
{
    Machine machine(clock, ports, messages, settings, factory);
    machine.configureFromSettings();
    EXPECT_EQ(joinSelection(machine.components().installed()), "None,None,None,None,None,None");

    AxesComponent &axes = machine.components().axes();
    EXPECT_DOUBLE_EQ(axes.rapidFeedRate, 2000.0);
    EXPECT_EQ(axes.IsHomed(), 0);
    EXPECT_EQ(axes.MoveTo(-5.0, -7.5, -1.0, 100.0), 0);
    EXPECT_DOUBLE_EQ(axes.GetX(), -5.0);
    EXPECT_DOUBLE_EQ(axes.GetY(), -7.5);
    EXPECT_DOUBLE_EQ(axes.GetZ(), -1.0);
    // The jog of 2.0 and one update take Y from -7.5 to -5.5. Moving and jogging work before
    // homing; the Home call below is what turns IsHomed to 1 and brings X back from -5.0 to 0.
    axes.JogY(2.0);
    axes.UpdateJog();
    EXPECT_DOUBLE_EQ(axes.GetY(), -5.5);
    EXPECT_EQ(axes.Home(), 0);
    EXPECT_EQ(axes.IsHomed(), 1);
    EXPECT_DOUBLE_EQ(axes.GetX(), 0.0);
}

TEST_F(ComponentFrameworkTest, UnknownOrMissingNamesFallBackToNoneAndTheStoredTextStays)
{
    // Three ways to miss a name in one line: "RX99 Axes" is not in the factory, "standard pendant"
    // differs from the listed name in its first letter's case, and the last two slots have no
    // entry at all.
    const std::string stored = "Latch board,RX99 Axes,Reading spindle,standard pendant";
    dir.write("zezerizo.ini", "[MachineConfiguration]\nCurrent=" + stored + "\n");
    Machine machine(clock, ports, messages, settings, factory);
    machine.configureFromSettings();
    EXPECT_EQ(joinSelection(machine.components().installed()),
              "Latch board,None,Reading spindle,None,None,None");
    EXPECT_NE(dynamic_cast<NullAxes *>(&machine.components().axes()), nullptr);
    // Read after configuring, to prove that falling back to None does not write None over the
    // user's text.
    EXPECT_EQ(readStoredSelectionText(settings), stored);

    storeSelection(settings,
                   {"Latch board", "None", "None", "Standard pendant", "None", "Standard M codes"});
    EXPECT_EQ(testing::TempDir::read(dir.file("zezerizo.ini")),
              "[MachineConfiguration]\nCurrent=Latch board,None,None,Standard pendant,None,"
              "Standard M codes\n");
}

TEST_F(ComponentFrameworkTest, ChoiceListsStartWithNoneInListOrder)
{
    EXPECT_EQ(factory.choiceNames(ComponentSlot::Pendant),
              (std::vector<std::string>{"None", "Standard pendant"}));
    EXPECT_EQ(factory.choiceNames(ComponentSlot::MCodes),
              (std::vector<std::string>{"None", "Standard M codes"}));
    EXPECT_EQ(factory.choiceNames(ComponentSlot::Interface),
              (std::vector<std::string>{"None", "Latch board"}));
    EXPECT_EQ(ComponentFactory::standard().choiceNames(ComponentSlot::Axes).front(), "None");
}

TEST_F(ComponentFrameworkTest, NullToolChangerIgnoresChangesUntilInitialised)
{
    Machine machine(clock, ports, messages, settings, factory);
    ToolChangerComponent &changer = machine.components().toolChanger();
    // No configure call is needed for the null components to be there. The change reports success
    // with 0 but is dropped; Initialise then puts tool 1 in place, and from there changes are
    // kept.
    EXPECT_EQ(changer.ChangeTool(4), 0);
    EXPECT_EQ(changer.CurrentTool(), 0);
    changer.Initialise();
    EXPECT_EQ(changer.CurrentTool(), 1);
    changer.ChangeTool(4);
    EXPECT_EQ(changer.CurrentTool(), 4);
}

TEST_F(ComponentFrameworkTest, DefaultSetupSaysThereIsNothingToSetup)
{
    Machine machine(clock, ports, messages, settings, factory);
    machine.components().interface().Setup();
    machine.components().mCodes().Setup();
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[0].text, "There is nothing to setup.");
    EXPECT_EQ(messages.shown()[0].caption, kProgramCaption);
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Error);
}

TEST_F(ComponentFrameworkTest, StandardPendantCombinesTheTwoInputPorts)
{
    Machine machine(clock, ports, messages, settings, factory);
    machine.configure({"None", "None", "None", "Standard pendant", "None", "None"});
    // The first port gives its low four bits, 0xF5 to 0x05, and bit 6 of the second becomes bit 4,
    // so 0x40 makes 0x15. Below, 0xBF has every bit set except bit 6 and adds nothing.
    ports.inputs[0x345] = 0xF5;
    ports.inputs[0x354] = 0x40;
    EXPECT_EQ(machine.components().pendant().ReadButtons(), 0x15);
    ports.inputs[0x354] = 0xBF;
    EXPECT_EQ(machine.components().pendant().ReadButtons(), 0x05);
}

class StandardMCodesTest : public ComponentFrameworkTest {
protected:
    void SetUp() override
    {
        // The base SetUp must run first, since it adds the two test names that configure looks up.
        ComponentFrameworkTest::SetUp();
        machine.configure(
            {"Latch board", "None", "Reading spindle", "None", "None", "Standard M codes"});
    }
    RecordingLatchBoard &board()
    {
        // A cast to a reference throws std::bad_cast if the slot holds another component, so a
        // failed lookup ends the test here.
        return dynamic_cast<RecordingLatchBoard &>(machine.components().interface());
    }
    ReadingSpindle &spindle()
    {
        return dynamic_cast<ReadingSpindle &>(machine.components().spindle());
    }
    Machine machine{clock, ports, messages, settings, factory};
};

TEST_F(StandardMCodesTest, CoolantSwitchesBitFourOfLatchTwo)
{
    // The two low bits are set beforehand to show that switching bit 4 leaves its neighbours
    // alone.
    board().latch[2] = 0x03;
    machine.components().mCodes().DoMCode(8);
    EXPECT_EQ(board().latch[2], 0x13);
    machine.components().mCodes().DoMCode(9);
    EXPECT_EQ(board().latch[2], 0x03);
    // A code the component does not handle must write nothing, so the count stays at the two
    // writes of codes 8 and 9.
    machine.components().mCodes().DoMCode(41);
    EXPECT_EQ(board().writes.size(), 2u);
}

TEST_F(StandardMCodesTest, ChuckPulsesForMoreThanASecondWhenTheSpindleStands)
{
    const std::int64_t start = clock.now();
    machine.components().mCodes().DoMCode(12);
    ASSERT_EQ(board().writes.size(), 2u);
    EXPECT_EQ(board().writes[0].port, 0);
    EXPECT_EQ(board().writes[0].value & board().writes[0].mask, 0x80);
    EXPECT_EQ(board().writes[1].mask, 0x80);
    EXPECT_EQ(board().latch[0], 0);
    // The clock counts microseconds, so this is one second of virtual time, taken over the whole M
    // code including its spindle check.
    EXPECT_GT(clock.now() - start, 1000 * 1000);
    EXPECT_FALSE(machine.fault().pending());
}

TEST_F(StandardMCodesTest, ChuckIsRefusedWhileTheSpindleTurns)
{
    // Any write would already move the chuck, so the speed has to be known before the first one;
    // the empty list proves that order.
    spindle().reading = 350.0;
    machine.components().mCodes().DoMCode(11);
    EXPECT_TRUE(board().writes.empty());
    ASSERT_TRUE(machine.fault().pending());
    EXPECT_STREQ(machine.fault().text(),
                 "The air chuck cannot be opened or closed while the spindle is running.");
}

TEST_F(StandardMCodesTest, EmergencyStopEndsTheWaitForTheSpindleReading)
{
    // The spindle's reading is left at 0, which would let the chuck work, so it is the emergency
    // input that keeps the list empty.
    board().emergency = true;
    machine.components().mCodes().DoMCode(11);
    EXPECT_TRUE(board().writes.empty());
}

TEST_F(StandardMCodesTest, ASpeedReadingThatNeverComesEndsWithATimerFault)
{
    // With this as its value the spindle still answers "no reading" after the pending calls run
    // out, so only the wait's own limit can end it.
    spindle().reading = SpindleComponent::kNoReading;
    machine.components().mCodes().DoMCode(12);
    EXPECT_TRUE(board().writes.empty());
    ASSERT_TRUE(machine.fault().pending());
    EXPECT_STREQ(machine.fault().text(), "The board timer has stopped.");
}

TEST_F(ComponentFrameworkTest, MCodesWithABoardWithoutLatchesSendNothing)
{
    Machine machine(clock, ports, messages, settings, factory);
    // With None as the interface there is nowhere to record writes, so the test can only check
    // that both codes return without a fault.
    machine.configure({"None", "None", "None", "None", "None", "Standard M codes"});
    machine.components().mCodes().DoMCode(8);
    machine.components().mCodes().DoMCode(11);
    EXPECT_FALSE(machine.fault().pending());
}

} // namespace
} // namespace ruvize
