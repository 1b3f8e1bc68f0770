// How much text one pane holds, and so the largest file the window and the companion read.
#pragma once

#include <cstdint>

namespace text {

// More raises "Text exceeds memo capacity". Both panes full, with their line indexes and a
// conversion's working copies, stay a few GiB, far below the machines we run on.
inline constexpr std::int64_t kCapacity = std::int64_t(512) * 1024 * 1024;

}  // namespace text
