// The cut-aware mode: each line break decided from the file's own wrap width, indents and
// words instead of fixed character sets, and every decision explained on request. Plain C++.
#pragma once

#include "smart/breakrules.h"
#include "rules/rules.h"
#include "smart/dictionary.h"
#include "smart/wrapstyle.h"

#include <functional>
#include <string_view>

namespace quill {

// One line break as the mode saw and decided it.
struct ExplainedBreak {
    std::size_t line = 0;          // the number of the line after the break, from 1
    std::string_view before;       // the two lines, without their line breaks
    std::string_view after;
    BreakEvidence evidence;
    BreakDecision decision;
    const WordEvidence* words = nullptr;  // at a word-level decision
};

struct Explanation {
    Encoding encoding = Encoding::Cp949;
    WrapStyle style;
    WrapFigures figures;
    // Called for each break of a text the mode joins, in order; never when the rules keep
    // the file (style.kind None).
    std::function<void(const ExplainedBreak&)> onBreak;
};

// The mode on a text without its byte-order mark, `options` already those of its encoding:
// the rules' result, a VT kept as it is, where the file shows no clear wrap. convertText calls it
// with the tuning of its TextOptions.
Conversion convertSmart(std::string_view body, const Options& options, Encoding encoding,
                        const Dictionary* dictionary, const Tuning& tuning, const ProgressFn& progress = {},
                        Explanation* explain = nullptr);

// The most bytes convertSmartInto can write for `body`.
std::size_t smartResultCapacity(std::string_view body, const Options& options);

// As convertSmart, into `out`, which has room for smartResultCapacity() bytes: untouched memory
// past what is written stays so.
Written convertSmartInto(std::string_view body, const Options& options, Encoding encoding,
                         const Dictionary* dictionary, const Tuning& tuning, char* out,
                         const ProgressFn& progress = {}, Explanation* explain = nullptr);

}  // namespace quill
