// How often each rule of the cut-aware mode decides a line break right on the joining corpus:
// every text of the half wrapped by each standard wrap, in both encodings, each break's
// decision held to what the text's paragraphs say it is. Plain C++; used by the confidence
// test and the rule benchmark.
#pragma once

#include "smart/breakrules.h"
#include "testkit/corpus.h"

#include <array>
#include <cstddef>
#include <vector>

namespace corpus {

struct RuleTally {
    std::array<std::size_t, std::size_t(quill::RuleId::Count)> right{};
    std::array<std::size_t, std::size_t(quill::RuleId::Count)> wrong{};
    std::size_t runs = 0;        // conversions whose breaks were counted
    std::size_t misaligned = 0;  // left out: their breaks did not line up with the text's lines

    std::size_t decisions(quill::RuleId rule) const { return right[std::size_t(rule)] + wrong[std::size_t(rule)]; }
    double shareRight(quill::RuleId rule) const;
};

// Each break of `utf8`, the text's paragraphs wrapped by `wrap`, as it should be joined, one
// for each text line in order (the last Paragraph); empty where the lines do not line up
// with the paragraphs.
std::vector<quill::Join> truthOfBreaks(const std::vector<std::string>& paragraphs, const std::string& utf8,
                                       const wrapgen::Wrap& wrap);

// The decision on each break of `pane` (a text in the pane's form) in the cut-aware mode, in
// order; empty where the rules kept the file.
std::vector<quill::BreakDecision> decisionsOf(std::string_view pane, quill::Encoding encoding,
                                              const quill::Dictionary* dictionary);

// The texts of `half`, each wrapped by every one of `wraps`.
RuleTally measureRules(const std::vector<Text>& texts, Half half, const std::vector<wrapgen::Wrap>& wraps,
                       const quill::Dictionary* dictionary);

}  // namespace corpus
