#include "text/encoding.h"

#include "text/charclass.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace quill {
namespace {

// The scans' fast path: text is mostly blanks, punctuation and line breaks between words.
bool eightAscii(const unsigned char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return (word & 0x8080808080808080ULL) == 0;
}

struct Utf8Scan {
    std::size_t multi = 0;   // well-formed multi-byte characters
    std::size_t faults = 0;  // faulty sequences
    InvalidBytes invalid;
    bool complete = true;  // false when the scan stopped at the first fault
};

enum class Stop { AtFirstFault, WhenNoLongerUtf8, Never };

// The rule's bound: multi-byte characters per fault that make a faulty text UTF-8 still.
constexpr std::size_t kCharsPerFault = 2;

// One pass with an ASCII fast path. WhenNoLongerUtf8 stops once the rule can no longer take
// UTF-8: too few characters can follow, or `cp949Invalid` bytes are invalid already.
Utf8Scan scanUtf8(std::string_view bytes, Stop stop, std::size_t cp949Invalid = 0)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    Utf8Scan scan;
    std::size_t i = 0;
    while (i < n) {
        if (i + 8 <= n && eightAscii(p + i)) {
            i += 8;
            continue;
        }
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        const std::size_t len = utf8SequenceLength(p + i, n - i);
        if (len > 0) {
            ++scan.multi;
            i += len;
            continue;
        }
        const std::size_t bad = utf8FaultLength(p + i, n - i);
        if (scan.invalid.count == 0)
            scan.invalid.first = i;
        scan.invalid.count += bad;
        ++scan.faults;
        i += bad;
        if (stop == Stop::AtFirstFault
            || (stop == Stop::WhenNoLongerUtf8
                && (scan.invalid.count >= cp949Invalid || scan.multi + (n - i) / 2 < kCharsPerFault * scan.faults))) {
            scan.complete = false;
            return scan;
        }
    }
    return scan;
}

// Bit 1: a lead byte; bit 2: a trail byte. One look-up each.
constexpr std::array<unsigned char, 256> kCp949Bytes = [] {
    std::array<unsigned char, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[std::size_t(b)] = (isCp949LeadByte(static_cast<unsigned char>(b)) ? 1 : 0)
                                | (isCp949TrailByte(static_cast<unsigned char>(b)) ? 2 : 0);
    return table;
}();

// The bytes from `i` up to `end` (a character's start, or the end of the text), one character at
// a time: a lead byte with its trail, or one byte. A lead without a valid trail and a byte that
// leads nothing and is no ASCII count as one invalid byte each.
struct Cp949Cursor {
    std::size_t i;
    std::size_t end;
    InvalidBytes invalid;

    void fault()
    {
        if (invalid.count == 0)
            invalid.first = i;
        ++invalid.count;
        ++i;
    }

    // One character; the byte after it must exist. No branch but for a fault, which text in
    // code page 949 hardly has: the cursor's next place is all that depends on the bytes.
    void step(const unsigned char* p)
    {
        const unsigned char b = p[i];
        const unsigned lead = kCp949Bytes[b] & 1u;
        const unsigned ok = unsigned(b < 0x80) | (lead & (kCp949Bytes[p[i + 1]] >> 1));
        if (ok == 0) [[unlikely]] {
            fault();
            return;
        }
        i += 1 + lead;
    }

    // The rest of the part, one step at a time; only the text's last byte has none after it.
    void finish(const unsigned char* p, std::size_t n)
    {
        while (i < end) {
            if (i + 1 < n)
                step(p);
            else if (p[i] < 0x80)
                ++i;
            else
                fault();
        }
    }
};

// Every byte that leads nothing ends the character it belongs to, alone or as a trail, so a
// character starts after it: the text splits there into parts that are read side by side, and the
// processor works on eight characters at once instead of waiting for each one's length.
InvalidBytes invalidCp949(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    constexpr std::size_t kParts = 8;
    std::array<Cp949Cursor, kParts> parts{};
    std::size_t from = 0;
    for (std::size_t k = 0; k < kParts; ++k) {
        std::size_t to = n;
        if (k + 1 < kParts && n >= (std::size_t(1) << 16)) {
            to = std::max(from, n / kParts * (k + 1));
            while (to < n && isCp949LeadByte(p[to - 1]))
                ++to;
        }
        parts[k] = {from, to, {}};
        from = to;
    }
    // Side by side while every part has characters left, each with the byte after it: a step
    // reads at most two bytes, so each part can take half the bytes it has left.
    for (;;) {
        std::size_t steps = SIZE_MAX;
        for (const Cp949Cursor& c : parts)
            steps = std::min(steps, c.i + 1 < c.end ? (c.end - 1 - c.i) / 2 : 0);
        if (steps == 0)
            break;
        for (; steps > 0; --steps)
            for (Cp949Cursor& c : parts)
                c.step(p);
    }
    InvalidBytes invalid;
    for (Cp949Cursor& c : parts) {
        c.finish(p, n);
        if (invalid.count == 0)
            invalid.first = c.invalid.first;
        invalid.count += c.invalid.count;
    }
    return invalid;
}

}  // namespace

bool hasUtf8Bom(std::string_view bytes)
{
    return bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom;
}

bool isValidUtf8(std::string_view bytes)
{
    return scanUtf8(bytes, Stop::AtFirstFault).invalid.count == 0;
}

InvalidBytes invalidBytes(std::string_view bytes, Encoding encoding)
{
    if (encoding == Encoding::Utf8)
        return scanUtf8(bytes, Stop::Never).invalid;
    return invalidCp949(bytes);
}

Encoding resolveEncoding(std::string_view bytes, Encoding requested)
{
    return detectEncoding(bytes, requested, false).encoding;
}

Detected detectEncoding(std::string_view bytes, Encoding requested, bool check)
{
    const auto checked = [&](Encoding encoding) {
        return Detected{encoding, check ? invalidBytes(bytes, encoding) : InvalidBytes{}};
    };
    if (requested != Encoding::Auto)
        return checked(requested);
    if (hasUtf8Bom(bytes))
        return checked(Encoding::Utf8);
    // Valid UTF-8 needs one scan; code page 949 text stops it at its first lead byte.
    const Utf8Scan first = scanUtf8(bytes, Stop::AtFirstFault);
    if (first.complete)
        return {first.multi > 0 ? Encoding::Utf8 : Encoding::Cp949, {}};
    const InvalidBytes cp949 = invalidCp949(bytes);
    const Utf8Scan scan = scanUtf8(bytes, Stop::WhenNoLongerUtf8, cp949.count);
    const bool utf8 = scan.complete && scan.multi >= kCharsPerFault * scan.faults && scan.invalid.count < cp949.count;
    return {utf8 ? Encoding::Utf8 : Encoding::Cp949, !check ? InvalidBytes{} : utf8 ? scan.invalid : cp949};
}

CharSet charSetFromUtf8(std::string_view utf8)
{
    CharSet set;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t len = charLength(utf8, i, Encoding::Utf8);
        set.emplace_back(utf8.substr(i, len));
        i += len;
    }
    return set;
}

}  // namespace quill
