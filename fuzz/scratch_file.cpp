/*
 * Gives the fuzz targets one private temporary directory per process, made on first use, and reads
 * and writes whole files in it byte for byte. Failing to create the directory or write a file
 * aborts the run.
 */
#include "fuzz/scratch_file.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace ruvize::fuzz {
namespace {

struct ScratchDirectory {
    ScratchDirectory()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ruvize-fuzz-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so pattern holds the real name afterwards.
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        path = pattern;
    }
    ~ScratchDirectory()
    {
        // The error code overload keeps a failed removal from throwing out of the destructor. An
        // abort skips this destructor, so the files then remain.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

} // namespace

const std::string &scratchDirectory()
{
    static const ScratchDirectory directory;
    return directory.path;
}

std::string writeScratchFile(const std::string &name, const std::uint8_t *data, std::size_t size)
{
    const std::string path = scratchDirectory() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    // Closing first flushes the buffer, so the test below also catches a late write error.
    out.close();
    if (!out) {
        std::perror(path.c_str());
        std::abort();
    }
    return path;
}

std::string readWholeFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace ruvize::fuzz
