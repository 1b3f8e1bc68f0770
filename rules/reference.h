// The pass-by-pass engine: every pass one replace-all over the whole text. Slow, but plainly
// the definition; tests and benchmarks hold the fast engine against it.
#pragma once

#include "rules/rules.h"

namespace quill::reference {

Conversion convert(std::string_view source, const Options& options,
                   const ProgressFn& progress = {});

}  // namespace quill::reference
