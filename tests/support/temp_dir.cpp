/*
 * Creates a uniquely named directory under the system's temporary folder, reads and writes whole
 * files in binary so that bytes are compared unchanged, and deletes the tree on destruction.
 */
#include "temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace ruvize::testing {

TempDir::TempDir()
{
    // mkdtemp replaces the X's in place, so the string must be writable and holds the real path
    // afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "ruvize-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary directory");
    path_ = pattern;
}

TempDir::~TempDir()
{
    // The overload with an error code reports a failed removal without throwing, which a
    // destructor must not do.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::write(const std::string &name, const std::string &bytes) const
{
    const std::string target = file(name);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << bytes;
    return target;
}

std::string TempDir::read(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

} // namespace ruvize::testing
