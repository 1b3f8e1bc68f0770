// Telling the encodings apart on any bytes: the detection's counts, taken from the scans that
// decided, equal a full count in the encoding it gives, and a fault-free UTF-8 answer is
// valid UTF-8.
#include "text/encoding.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const quill::Detected detected = quill::detectEncoding(bytes, quill::Encoding::Auto, true);
    if (detected.encoding == quill::Encoding::Auto)
        std::abort();
    if (quill::resolveEncoding(bytes, quill::Encoding::Auto) != detected.encoding)
        std::abort();
    const quill::InvalidBytes full = quill::invalidBytes(bytes, detected.encoding);
    if (full.count != detected.invalid.count || (full.count > 0 && full.first != detected.invalid.first))
        std::abort();
    if (full.count > size || (full.count > 0 && full.first >= size))
        std::abort();
    if (detected.encoding == quill::Encoding::Utf8 && full.count == 0 && !quill::isValidUtf8(bytes))
        std::abort();
    return 0;
}
