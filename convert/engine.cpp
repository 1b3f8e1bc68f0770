#include "convert.h"
#include "reference.h"

namespace quill {

Conversion convert(std::string_view source, const Options& options, const ProgressFn& progress)
{
    return reference::convert(source, options, progress);
}

}  // namespace quill
