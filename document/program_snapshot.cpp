#include "document/program_snapshot.h"

#include "document/nc_program.h"
#include "document/program_file.h"
#include "platform/clock.h"
#include "platform/file_io.h"

#include <algorithm>
#include <new>
#include <utility>

namespace ruvize {
namespace {

// Enough work between two readings of the clock that reading it costs nothing, little enough
// that a slice ends close to its deadline.
constexpr std::size_t kItemsBetweenClockReadings = 512;

// Few blocks even for a large program (42 for a million lines), and little room unused in
// the last.
constexpr std::size_t kBlockSize = std::size_t{1} << 20;

// The stream's write function: the bytes written, or 0 for a failed write (no exception may
// pass through the C library).
ssize_t appendToText(void *text, const char *bytes, std::size_t size)
{
    try {
        static_cast<ProgramText *>(text)->append({bytes, size});
    } catch (const std::bad_alloc &) {
        return 0;
    }
    return static_cast<ssize_t>(size);
}

// A write-only stream whose bytes go to a ProgramText, for the writers of the program file.
std::FILE *openTextStream(ProgramText &text)
{
    std::FILE *stream = ::fopencookie(
        &text, "w", {.read = nullptr, .write = appendToText, .seek = nullptr, .close = nullptr});
    // The file sink buffers already: a second buffer would only copy every byte once more.
    if (stream)
        std::setvbuf(stream, nullptr, _IONBF, 0);
    return stream;
}

} // namespace

void ProgramText::append(std::string_view bytes)
{
    while (!bytes.empty()) {
        if (blocks_.empty() || blocks_.back().size() == kBlockSize) {
            blocks_.emplace_back();
            blocks_.back().reserve(kBlockSize);
        }
        std::string &block = blocks_.back();
        const std::size_t part = std::min(bytes.size(), kBlockSize - block.size());
        block.append(bytes.substr(0, part));
        bytes.remove_prefix(part);
    }
}

ProgramSnapshot::ProgramSnapshot(const NcProgram &program)
    : edits_(program.editCount()), stream_(openTextStream(text_))
{
    if (!stream_) {
        failed_ = whole_ = true;
        return;
    }
    sink_ = std::make_unique<FileSink>(stream_);
    writer_ = std::make_unique<ProgramWriter>(program, *sink_);
}

ProgramSnapshot::~ProgramSnapshot()
{
    close();
}

bool ProgramSnapshot::takeUntil(Clock &clock, std::int64_t deadline)
{
    if (whole_)
        return true;
    do {
        whole_ = writer_->writeSome(kItemsBetweenClockReadings);
    } while (!whole_ && clock.microseconds() < deadline);
    if (whole_) {
        failed_ = writer_->failed() || !sink_->flush();
        close();
    }
    return whole_;
}

ProgramText ProgramSnapshot::release()
{
    if (!whole_ || failed_ || stream_)
        return {};
    return std::move(text_);
}

// The text is whole only once the stream has handed over its last bytes.
void ProgramSnapshot::close()
{
    writer_.reset();
    if (sink_ && !sink_->flush())
        failed_ = true;
    sink_.reset();
    if (stream_ && std::fclose(stream_) != 0)
        failed_ = true;
    stream_ = nullptr;
}

} // namespace ruvize
