// The load rules on any bytes: the text stops at the first NUL, every line break is CR LF
// unless a lead byte took it along, and applying the rules again changes nothing that a
// second load would see differently.
#include "tests/support/crlfcheck.h"
#include "text/loadrules.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string raw(reinterpret_cast<const char*>(data), size);
    const std::string text = text::applyLoadRules(raw);
    if (text.find('\0') != std::string::npos)
        std::abort();
    if (!testsupport::breaksAreCrLf(text))
        std::abort();
    if (text::applyLoadRules(text) != text)
        std::abort();
    return 0;
}
