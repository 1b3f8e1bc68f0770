// Both engines on one text: the fast one, returning its result or writing it into a
// buffer, against the pass-by-pass one. Shared by the differential tests and the fuzzer.
#pragma once

#include "convert/convert.h"
#include "rules/reference.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

// The seven switches from the low seven bits, in the order of quill::Options.
inline quill::Options optionsFromSwitches(unsigned bits)
{
    // Bits above the seventh are ignored, and the line-end and line-start lists keep their
    // defaults. For example 5, binary 101, turns on mergeDoubleBreaks and doubleBreaks and turns
    // the other five off.
    quill::Options o;
    o.mergeDoubleBreaks = bits & 1;
    o.mergeBlanks = bits & 2;
    o.doubleBreaks = bits & 4;
    o.digitLineEnds = bits & 8;
    o.markJoins = bits & 16;
    o.removeIndent = bits & 32;
    o.removeTrailingBlanks = bits & 64;
    return o;
}

using Calls = std::vector<std::pair<int, int>>;

// What one engine gave back, with its progress calls in order, so that two engines can be compared
// on both.
struct Run {
    quill::Conversion conversion;
    Calls calls;
};

// Takes any callable with the signature of quill::convert; the progress callback writes into the
// local Run while the engine works.
template <typename Engine>
inline Run run(Engine engine, const std::string& source, const quill::Options& options)
{
    Run r;
    r.conversion = engine(source, options, [&](int counter, int total) {
        r.calls.emplace_back(counter, total);
    });
    return r;
}

inline std::string escaped(std::string_view bytes)
{
    // Bytes 0x21 to 0x7E stand for themselves, except the backslash. It is escaped too, so a shown
    // \x20 can only mean a blank: "a b" becomes a\x20b.
    std::string s;
    // Unsigned, because a negative char would be widened before printing and give more than two
    // hex digits.
    for (unsigned char b : bytes) {
        if (b >= 0x21 && b < 0x7F && b != '\\') {
            s += static_cast<char>(b);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            s += hex;
        }
    }
    return s;
}

inline std::string describe(const quill::Options& o)
{
    std::ostringstream s;
    s << "merge2x=" << o.mergeDoubleBreaks << " blanks=" << o.mergeBlanks
      << " double=" << o.doubleBreaks << " digits=" << o.digitLineEnds << " dot=" << o.markJoins
      << " indent=" << o.removeIndent << " trailing=" << o.removeTrailingBlanks << " ends={";
    // Each entry gets its own brackets, so the borders between multi-byte entries stay visible.
    for (const auto& c : o.lineEnd)
        s << '[' << escaped(c) << ']';
    s << "} starts={";
    for (const auto& c : o.lineStart)
        s << '[' << escaped(c) << ']';
    s << '}';
    return s.str();
}

// Empty when both engines agree, else what differs.
inline std::string engineDifference(const std::string& source, const quill::Options& options)
{
    // The first difference found is the one reported, in the order refusal, result, progress
    // calls.
    const Run fast = run(quill::convert, source, options);
    const Run slow = run(quill::reference::convert, source, options);
    std::string why;
    if (fast.conversion.refusal != slow.conversion.refusal)
        why = "refusal differs";
    else if (fast.conversion.result != slow.conversion.result)
        why = "result differs:\n  fast " + escaped(fast.conversion.result) + "\n  slow "
            + escaped(slow.conversion.result);
    else if (fast.calls != slow.calls)
        why = "progress calls differ: " + std::to_string(fast.calls.size()) + " against "
            + std::to_string(slow.calls.size());
    // Reached only when the two runs agree, so the slow run can serve as the expected value for
    // the buffer as well.
    if (why.empty()) {
        // Exactly the room promised, so a sanitizer build catches a write past it.
        std::vector<char> buffer(quill::resultCapacity(source, options));
        Calls calls;
        const quill::Written into = quill::convertInto(source, options, buffer.data(),
                                                       [&](int counter, int total) {
                                                           calls.emplace_back(counter, total);
                                                       });
        // Only the first into.size bytes are compared; the promised room may be larger than the
        // result.
        if (into.refusal != slow.conversion.refusal || calls != slow.calls
            || std::string_view(buffer.data(), into.size) != slow.conversion.result)
            why = "writing into a buffer differs";
    }
    if (why.empty())
        return why;
    // Escaping can turn one byte into four characters, so 400 bytes may already print as 1600.
    // Longer sources are given by size only.
    const std::string shown = source.size() <= 400 ? escaped(source)
                                                   : std::to_string(source.size()) + " bytes";
    return why + "\n  options " + describe(options) + "\n  source " + shown;
}

}  // namespace testsupport
