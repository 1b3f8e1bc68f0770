// Large buffers first written in one go (a whole novel) fault in page by page; asking for
// huge pages makes that first touch several times cheaper where the system offers them.
#pragma once

#include <cstddef>

namespace platform {

// A hint only: ignored where the system has no such pages.
void preferLargePages(void* data, std::size_t size);

}  // namespace platform
