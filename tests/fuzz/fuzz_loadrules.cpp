// The load rules on any bytes: the text stops at the first NUL, every line break is CR LF
// unless a lead byte took it along, and applying the rules again changes nothing that a
// second load would see differently.
#include "loadrules.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string raw(reinterpret_cast<const char*>(data), size);
    const std::string text = files::applyLoadRules(raw);
    if (text.find('\0') != std::string::npos)
        std::abort();
    bool lead = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (lead) {
            lead = false;
            continue;
        }
        if (b >= 0x81 && b <= 0xFE) {
            lead = true;
        } else if (b == '\n' && (i == 0 || text[i - 1] != '\r')) {
            std::abort();
        } else if (b == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) {
            std::abort();
        }
    }
    if (files::applyLoadRules(text) != text)
        std::abort();
    return 0;
}
