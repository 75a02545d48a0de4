#include "platform/png_writer.h"

#include <zlib.h>

#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>
#include <string_view>

namespace ruvize {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kChannels = 3;
// Every row is stored unfiltered. On the program's pictures the Sub and Up filters cost more
// time than they save in size at zlib's fastest level.
constexpr std::uint8_t kFilterNone = 0;
// zlib's fastest level with a smaller hash table than its default: zlib walks the whole table
// each time its window slides on, and on long runs of one colour the larger table finds no
// better matches.
constexpr int kLevel = 1;
constexpr int kWindowBits = 15;
constexpr int kMemoryLevel = 5;
// Compressed data goes out in IDAT chunks of at most this size.
constexpr std::size_t kMaximumIdat = 64 * 1024;

void appendBigEndian(Bytes &out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

// A chunk: the length of its data, its type, the data and the CRC of type and data.
void appendChunk(Bytes &out, std::string_view type, const std::uint8_t *data, std::size_t size)
{
    assert(type.size() == 4 && size <= kMaximumIdat);
    appendBigEndian(out, static_cast<std::uint32_t>(size));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    if (size > 0)
        out.insert(out.end(), data, data + size);
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(type.size() + size));
    appendBigEndian(out, static_cast<std::uint32_t>(crc));
}

void appendHeader(Bytes &out, const Raster &picture)
{
    Bytes header;
    appendBigEndian(header, static_cast<std::uint32_t>(picture.width()));
    appendBigEndian(header, static_cast<std::uint32_t>(picture.height()));
    // 8 bits per channel, truecolour, deflate, filtering by rows, not interlaced.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    appendChunk(out, "IHDR", header.data(), header.size());
}

// Red, green and blue of each pixel, in that order. Each pixel is stored as four bytes of
// which the next pixel overwrites the last, so out holds one byte more than the row needs.
void packRow(const Pixel *pixels, std::size_t width, std::uint8_t *out)
{
    for (std::size_t x = 0; x < width; ++x, out += kChannels) {
        // 0x??RRGGBB becomes 0xRRGGBB00, whose bytes in memory order begin red, green, blue.
        std::uint32_t bytes = pixels[x] << 8;
        if constexpr (std::endian::native == std::endian::little)
            bytes = __builtin_bswap32(bytes);
        std::memcpy(out, &bytes, sizeof bytes);
    }
}

// Runs deflate until it has taken all its input (with Z_FINISH: until the stream has ended),
// handing out each full buffer of compressed data, and the last one, as an IDAT chunk.
// Z_OK once the input is taken, Z_STREAM_END once the stream has ended, else zlib's error.
int deflateInto(z_stream &stream, int flush, Bytes &buffer, Bytes &out)
{
    for (;;) {
        const int status = deflate(&stream, flush);
        // Z_BUF_ERROR only says that this call could make no progress.
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
            return status;
        const bool full = stream.avail_out == 0;
        if (full || status == Z_STREAM_END) {
            appendChunk(out, "IDAT", buffer.data(), buffer.size() - stream.avail_out);
            stream.next_out = buffer.data();
            stream.avail_out = static_cast<uInt>(buffer.size());
        }
        if (status == Z_STREAM_END)
            return status;
        if (!full) {
            // With room left over, deflate has taken everything; an unfinished end is a fault.
            assert(stream.avail_in == 0);
            return flush == Z_FINISH ? Z_BUF_ERROR : Z_OK;
        }
    }
}

// The rows, each behind its filter type, deflated into IDAT chunks; false on zlib's error.
bool appendImageData(Bytes &out, const Raster &picture)
{
    const auto width = static_cast<std::size_t>(picture.width());
    const std::size_t rowBytes = 1 + kChannels * width;
    if (rowBytes > std::numeric_limits<uInt>::max())
        return false;
    Bytes row(rowBytes + 1);
    row[0] = kFilterNone;
    Bytes buffer(kMaximumIdat);

    z_stream stream{};
    if (deflateInit2(&stream, kLevel, Z_DEFLATED, kWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        return false;
    stream.next_out = buffer.data();
    stream.avail_out = static_cast<uInt>(buffer.size());
    int status = Z_OK;
    try {
        for (int y = 0; y < picture.height() && status == Z_OK; ++y) {
            packRow(picture.data() + static_cast<std::size_t>(y) * width, width, row.data() + 1);
            stream.next_in = row.data();
            stream.avail_in = static_cast<uInt>(rowBytes);
            status = deflateInto(stream, Z_NO_FLUSH, buffer, out);
        }
        if (status == Z_OK)
            status = deflateInto(stream, Z_FINISH, buffer, out);
    } catch (...) {
        deflateEnd(&stream);
        throw;
    }
    deflateEnd(&stream);
    return status == Z_STREAM_END;
}

} // namespace

std::optional<Bytes> encodePng(const Raster &picture)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return std::nullopt;
    try {
        Bytes out(kSignature.begin(), kSignature.end());
        appendHeader(out, picture);
        if (!appendImageData(out, picture))
            return std::nullopt;
        appendChunk(out, "IEND", nullptr, 0);
        return out;
    } catch (const std::bad_alloc &) {
        return std::nullopt;
    }
}

} // namespace ruvize
