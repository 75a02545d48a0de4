#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ruvize::fuzz {

// A directory of this fuzzing process, made once and removed at exit, where each input is
// written as a file: the readers under test take paths, as the program gives them.
const std::string &scratchDirectory();

// Writes the input to a file of the scratch directory and returns its path.
std::string writeScratchFile(const std::string &name, const std::uint8_t *data, std::size_t size);

// The bytes of a file, for comparing what two saves wrote.
std::string readWholeFile(const std::string &path);

} // namespace ruvize::fuzz
