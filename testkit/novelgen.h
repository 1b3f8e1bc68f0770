// Realistic hard-wrapped Korean novel text in code page 949, of any size, for tests and
// benchmarks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace testkit {

// Exactly `bytes` bytes of text as a serialized web novel arrives: chapters, narration and
// dialogue cut into short CR LF lines mid-sentence, blank lines at random, indents,
// trailing blanks and the odd tab. The same seed gives the same text.
std::string generateNovel(std::size_t bytes, std::uint32_t seed = 949);

}  // namespace testkit
