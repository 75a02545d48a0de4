/*
 * Drives the simulated board through its port addresses, as machine code would, and compares what
 * the ports return with the state of the simulated plant. The fixture's helpers turn port
 * sequences into DAC commands, counter values and timer counts, and pass virtual time. Each test
 * starts with a new clock and board, so motion, latches and held switches do not carry over.
 */
#include "machine/sim/simulated_board.h"
#include "support/scripted_platform.h"

#include <gtest/gtest.h>

namespace ruvize::testing {
namespace {

class Board : public ::testing::Test {
protected:
    // The high byte is at the port and the low byte at the next address. The first read has its
    // own statement because the operands of | have no fixed order.
    std::uint16_t counter(std::uint16_t port)
    {
        const int high = board.readByte(port);
        return static_cast<std::uint16_t>((high << 8) | board.readByte(port + 1));
    }
    void dac(std::uint16_t base, int command)
    {
        // Offset by 0x800, so -2048 becomes 0 and 2047 becomes 0xFFF. The byte at base + 1 carries
        // the top nibble low and the middle nibble high: 0x123 gives 0x923, sent as 0x29 and then
        // 0x03.
        const int v = command + 0x800;
        board.writeByte(base + 1, static_cast<std::uint8_t>(((v >> 8) & 0x0F) | (v & 0xF0)));
        board.writeByte(base, static_cast<std::uint8_t>(v & 0x0F));
        // The strobe address, 0x10 above the base, makes the two bytes take effect together.
        board.writeByte(base + 0x10, 0);
    }
    std::uint16_t timerCount()
    {
        // This write must precede the reads; 0x350 then gives the low byte first and the high byte
        // second.
        board.writeByte(0x353, 0x00);
        const int low = board.readByte(0x350);
        return static_cast<std::uint16_t>(low | (board.readByte(0x350) << 8));
    }
    void wait(std::int64_t microseconds)
    {
        clock.advance(microseconds);
        board.catchUp();
    }

    // Must stay declared before the board, which is constructed with it and destroyed first.
    VirtualClock clock{1};
    SimulatedBoard board{clock};
};

TEST_F(Board, DacsLoadOnlyOnTheStrobe)
{
    const int commands[] = {0, 1, -1, 64, 2047, -2047, -2048, 0x123};
    for (int command : commands) {
        dac(0x324, command);
        EXPECT_EQ(board.dacCommand(1), command);
    }
    // 0x48 and 0x00 encode 64 (0x840). Without the strobe at 0x338 the channel keeps its old
    // command, 0.
    board.writeByte(0x329, 0x48);
    board.writeByte(0x328, 0x00);
    EXPECT_EQ(board.dacCommand(2), 0);
    board.writeByte(0x338, 0);
    EXPECT_EQ(board.dacCommand(2), 64);
}

TEST_F(Board, AxisCountersFollowTheMotorsAndWrap)
{
    board.writeByte(0x318, 0);
    EXPECT_EQ(counter(0x308), 0);
    dac(0x324, -1000); // X: 100000 counts per second down
    wait(500000);
    const std::uint16_t x = counter(0x308);
    // -50000 counts have passed -32768: read as a signed value the counter has wrapped.
    EXPECT_GT(static_cast<std::int16_t>(x), 0);
    // Half a second at 100000 counts per second gives 65536 - 50000 = 15536; the expected centre
    // allows the motor to fall 200 counts short.
    EXPECT_NEAR(static_cast<double>(x), 65536.0 - 50000.0 + 200.0, 100.0);
    // The counters are separate: Y, Z and the spindle stand still.
    EXPECT_EQ(board.axis(PlantAxis::Y).speed(), 0.0);
    dac(0x324, 0);
}

TEST_F(Board, TimerCountsDownFrom65536)
{
    // The two zero bytes load a count of 0, which stands for 65536. At 10 µs a tick, the first
    // reading after 100 µs is about 65526.
    board.writeByte(0x353, 0x30);
    board.writeByte(0x350, 0);
    board.writeByte(0x350, 0);
    wait(100);
    const std::uint16_t first = timerCount();
    wait(100000); // 10000 ticks
    const std::uint16_t later = timerCount();
    EXPECT_NEAR(static_cast<double>(first - later), 10000.0, 5.0);
    EXPECT_GT(first, 65000);
    board.stopTimer(true);
    const std::uint16_t frozen = timerCount();
    wait(100000);
    EXPECT_EQ(timerCount(), frozen);
}

TEST_F(Board, SafetyInputsAreActiveLow)
{
    // Bits 5 to 7 are the limit switches and drop to 0 when held, X being bit 5. Bit 0 is the stop
    // chain, which reads 1 when open.
    EXPECT_EQ(board.readByte(0x344), 0xE0);
    board.holdLimitSwitch(PlantAxis::X, true);
    EXPECT_EQ(board.readByte(0x344), 0xC0);
    board.holdLimitSwitch(PlantAxis::Z, true);
    board.holdLimitSwitch(PlantAxis::Y, true);
    EXPECT_EQ(board.readByte(0x344), 0x00);
    board.setEmergencyStopOpen(true);
    EXPECT_EQ(board.readByte(0x344) & 0x01, 0x01);
}

TEST_F(Board, TheIndexFollowsTheSwitchWithinTheHomingRange)
{
    // Drive X onto its switch, then creep off it and measure to the index.
    dac(0x324, 800);
    // The empty loops can end only because reading a port lets virtual time pass.
    while (board.readByte(0x344) & 0x20) {
    }
    dac(0x324, -20);
    while (!(board.readByte(0x344) & 0x20)) {
    }
    const double released = board.axis(PlantAxis::X).position();
    while (!(board.readByte(0x354) & 0x02)) {
    }
    // X moves in the negative direction, so the release position minus the present one is
    // positive.
    const double distance = released - board.axis(PlantAxis::X).position();
    EXPECT_GT(distance, 0.1);
    EXPECT_LT(distance, 3.0);
}

TEST_F(Board, AnOpenStopChainUnpowersTheDrives)
{
    dac(0x324, 1000);
    wait(50000);
    board.setEmergencyStopOpen(true);
    wait(50000);
    // The DAC still holds 1000, so the standstill comes from the open chain and not from a zero
    // command.
    EXPECT_NEAR(board.axis(PlantAxis::X).speed(), 0.0, 0.001);
}

TEST_F(Board, TheChangerSensorsTakeTheirTime)
{
    // Arm out and clamp grabbed at power-up.
    EXPECT_EQ(board.readByte(0x341) & 0x38, 0x10);
    board.writeByte(0x340, 0x00); // arm in
    wait(100000);
    EXPECT_EQ(board.readByte(0x341) & 0x18, 0x18); // between the sensors
    wait(2000000);
    EXPECT_EQ(board.readByte(0x341) & 0x18, 0x08);

    board.writeByte(0x340, 0x10); // release the clamp
    EXPECT_EQ(board.readByte(0x342) & 0x03, 0x01);
    wait(100000);
    EXPECT_EQ(board.readByte(0x342) & 0x03, 0x03); // half way
    wait(1000000);
    EXPECT_EQ(board.readByte(0x342) & 0x03, 0x02); // released: the grab is not complete

    // Keeps the release bit 0x10 and changes only the pocket bits, which count from 0: 3 is pocket
    // 4. Bit 5 of 0x341 stays high while the turret turns.
    board.writeByte(0x340, 0x13); // turret to pocket 4
    EXPECT_EQ(board.readByte(0x341) & 0x20, 0x20);
    wait(1000000);
    EXPECT_EQ(board.readByte(0x341) & 0x20, 0x00);
    EXPECT_EQ(board.toolChanger().pocket(), 3);

    board.jamTurret(true);
    board.writeByte(0x340, 0x15);
    wait(5000000);
    EXPECT_EQ(board.readByte(0x341) & 0x20, 0x20);
    board.holdClampSensors(true);
    EXPECT_EQ(board.readByte(0x342) & 0x03, 0x03);
}

TEST_F(Board, PendantAndCoolant)
{
    // The five buttons are split over two ports: the low four bits of 0x1A appear as 0x0A at
    // 0x345, and bit 4 appears as bit 6 of 0x354.
    board.setPendantButtons(0x1A);
    EXPECT_EQ(board.readByte(0x345), 0x0A);
    EXPECT_EQ(board.readByte(0x354) & 0x40, 0x40);
    board.writeByte(0x342, 0x10);
    EXPECT_TRUE(board.coolantOn());
}

TEST_F(Board, ScheduledFaultsHappenOnTime)
{
    board.openEmergencyStopAt(clock.now() + 1000);
    // The two waits look 500 µs before and 100 µs after the scheduled moment.
    wait(500);
    EXPECT_EQ(board.readByte(0x344) & 0x01, 0);
    wait(600);
    EXPECT_EQ(board.readByte(0x344) & 0x01, 1);
}

} // namespace
} // namespace ruvize::testing
