// The lead-byte rule for the pane code that still includes it from here.
#pragma once

#include "text/leadbyte.h"

namespace platform {
using text::isLeadByte;
}  // namespace platform
