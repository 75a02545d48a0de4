// The recovery copy is taken in slices between edits and written on a worker while the
// operator goes on editing: whatever is on disk at any moment must be the whole program as it
// was at one moment, never a mixture of two states. Run under ThreadSanitizer too: the worker
// must not touch the program the edits change.
#include "cad/cad_line.h"
#include "document/nc_program.h"
#include "document/program_file.h"
#include "document/recovery_copy.h"
#include "document_fakes.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace ruvize {
namespace {

namespace fs = std::filesystem;
using testing::FakeEditor;
using testing::ScriptedMessageBoxes;
using testing::TempDir;
using testing::VirtualClock;

constexpr int kHeaderLines = 4; // magic, path, title, changed

// The program file's bytes as a save would write them.
std::string savedBytes(NcProgram &program)
{
    char *buffer = nullptr;
    std::size_t size = 0;
    std::FILE *memory = ::open_memstream(&buffer, &size);
    EXPECT_NE(memory, nullptr);
    EXPECT_TRUE(writeProgram(program, memory));
    std::fclose(memory);
    std::string bytes(buffer, size);
    std::free(buffer);
    return bytes;
}

// The program's bytes in a copy on disk, after its header lines; empty when there is none.
std::string copiedBytes(const fs::path &copy)
{
    std::error_code missing;
    if (!fs::exists(copy, missing))
        return {};
    std::string text = TempDir::read(copy.string());
    std::size_t start = 0;
    for (int line = 0; line < kHeaderLines; ++line) {
        start = text.find('\n', start);
        if (start == std::string::npos)
            return text; // no header at all: compared as it is, so it fails loudly
        ++start;
    }
    return text.substr(start);
}

TEST(RecoveryCopyWhileEditing, EveryCopyOnDiskIsOneStateTheProgramHad)
{
    TempDir history;
    TempDir state;
    ScriptedMessageBoxes messages;
    FakeEditor editor;
    NcProgram program(messages, history.path());
    testing::ViewedDocument viewed(program);
    viewed.windows().editor = &editor;
    // A slice's deadline has passed at the first reading of the clock: each tick takes only a
    // few hundred of the program's CAD records and lines, so edits fall between the slices.
    VirtualClock clock(RecoveryCopy::kSliceMicroseconds);
    for (int i = 0; i < 700; ++i)
        program.addEntity(std::make_unique<CadLine>(Point3{double(i), 0, 0}, Point3{0, 1, 0}));
    for (int i = 0; i < 3000; ++i)
        ASSERT_TRUE(program.insertLineAt(i, "G01 X" + std::to_string(i), LineNumbering::Plain));

    RecoveryCopy copy(program, clock, state.path());
    std::set<std::string> states{savedBytes(program)};
    std::set<std::string> seen;
    auto tick = [&] {
        clock.advance(RecoveryCopy::kQuietMilliseconds * 1000 / 4);
        copy.tick();
        if (const std::string bytes = copiedBytes(copy.path()); !bytes.empty())
            seen.insert(bytes);
    };
    for (int round = 0; round < 60; ++round) {
        // Near the top, where the slices have already been: a copy that went on taking the
        // text after this edit would hold a line twice or miss one.
        const int at = round % 7;
        if (round % 3 == 2) {
            ASSERT_TRUE(program.deleteLineAt(at));
        } else if (round % 3 == 1) {
            program.replaceLine(at, "G00 Z" + std::to_string(round));
        } else {
            ASSERT_TRUE(program.insertLineAt(at, "M08 (" + std::to_string(round) + ")",
                                             LineNumbering::Plain));
        }
        states.insert(savedBytes(program));
        // Quiet long enough for a copy to be begun, then the next edit lands in the middle of
        // taking its text; every fifth round the operator pauses and a copy is written, while
        // the next edits go on, and every tenth the test waits for it to be on disk.
        const bool pause = round % 5 == 4;
        for (int i = 0; i < (pause ? 40 : 6 + round % 4); ++i) {
            tick();
            if (i == 30 && round % 10 == 9)
                copy.finishWriting();
        }
    }
    copy.finishWriting();
    seen.insert(copiedBytes(copy.path()));

    EXPECT_EQ(copiedBytes(copy.path()), savedBytes(program)) << "the last state is on disk";
    EXPECT_GE(seen.size(), 6u) << "a copy was written at every pause waited for";
    for (const std::string &bytes : seen)
        EXPECT_EQ(states.count(bytes), 1u) << "a copy that is no state of the program:\n"
                                           << bytes.substr(0, 400);
}

} // namespace
} // namespace ruvize
