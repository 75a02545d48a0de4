#pragma once

#include <filesystem>
#include <string>

namespace ruvize::testing {

// A fresh directory for one test, removed with everything in it when the test ends.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::filesystem::path &path() const { return path_; }
    std::string file(const std::string &name) const { return (path_ / name).string(); }

    // Writes bytes to a file in the directory and returns its path.
    std::string write(const std::string &name, const std::string &bytes) const;
    // The whole content of a file ("" when it does not exist).
    static std::string read(const std::string &path);

private:
    std::filesystem::path path_;
};

} // namespace ruvize::testing
