/*
 * Scores the rules of the cut-aware mode by wrapping known paragraphs, converting the result and
 * comparing the decision on each break with the right one. The right answers come from matching
 * the wrapped lines against the paragraphs with blanks removed from both, so indents and dropped
 * blanks do not upset the match. Decisions and answers are paired by position alone, so a run
 * whose counts disagree is left out of the score.
 */
#include "testkit/rulemeasure.h"

#include "convert/textconvert.h"
#include "text/loadrules.h"

#include <string_view>

namespace corpus {
namespace {

constexpr std::string_view kWideBlank = "\xE3\x80\x80";

// The text without its blanks (full-width ones too, which indent), and for each character
// left whether a blank stood before it.
struct Stripped {
    std::string text;
    // One entry per byte of text, not per character, so a byte offset into text indexes it: "가 나"
    // leaves six bytes, and entry 3 is true.
    std::vector<bool> blankBefore;
};

Stripped strip(std::string_view s)
{
    Stripped out;
    bool blank = false;
    for (std::size_t at = 0; at < s.size();) {
        if (s[at] == ' ' || s[at] == '\t') {
            blank = true;
            ++at;
        } else if (s.substr(at).starts_with(kWideBlank)) {
            blank = true;
            at += kWideBlank.size();
        } else {
            out.text += s[at];
            out.blankBefore.push_back(blank);
            blank = false;
            ++at;
        }
    }
    return out;
}

// Blank lines are left out, so the spacing between lines adds no breaks. The views point into
// file, which must outlive them.
std::vector<std::string_view> textLines(std::string_view file)
{
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < file.size();) {
        std::size_t end = file.find('\n', at);
        if (end == std::string_view::npos)
            end = file.size();
        std::string_view line = file.substr(at, end - at);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (!strip(line).text.empty())
            lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

}  // namespace

std::vector<quill::BreakDecision> decisionsOf(std::string_view pane, quill::Encoding encoding,
                                              const quill::Dictionary* dictionary)
{
    quill::TextOptions options;
    options.encoding = encoding;
    options.dictionary = dictionary;
    quill::Explanation explain;
    std::vector<quill::BreakDecision> got;
    // The conversion is run for this callback alone; its output is not used.
    explain.onBreak = [&](const quill::ExplainedBreak& b) { got.push_back(b.decision); };
    quill::convertExplained(pane, {}, options, explain);
    return got;
}

double RuleTally::shareRight(quill::RuleId rule) const
{
    const std::size_t n = decisions(rule);
    // A rule that decided nothing scores 0, the same as one that was wrong each time; decisions()
    // tells them apart.
    return n ? double(right[std::size_t(rule)]) / double(n) : 0;
}

std::vector<quill::Join> truthOfBreaks(const std::vector<std::string>& paragraphs, const std::string& utf8,
                                       const wrapgen::Wrap& wrap)
{
    const bool words = wrap.kind == wrapgen::Kind::Words || wrap.kind == wrapgen::Kind::WordsTrailing;
    const std::vector<std::string_view> lines = textLines(utf8);
    std::vector<quill::Join> truth;
    std::size_t k = 0;
    std::size_t pos = 0;
    Stripped p = paragraphs.empty() ? Stripped{} : strip(paragraphs[0]);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string piece = strip(lines[i]).text;
        // The comparison also fails when a line runs past the paragraph's end, so a matched line
        // belongs to one paragraph only.
        if (k >= paragraphs.size() || p.text.compare(pos, piece.size(), piece) != 0)
            return {};
        pos += piece.size();
        if (pos == p.text.size()) {
            truth.push_back(quill::Join::Paragraph);
            if (++k < paragraphs.size())
                p = strip(paragraphs[k]);
            pos = 0;
            continue;
        }
        // A word wrap joins with a blank; a cut that kept the blank it fell on needs nothing added.
        const bool kept = lines[i].ends_with(' ') || (i + 1 < lines.size() && lines[i + 1].starts_with(' '));
        // Take the paragraph "ab cd". Cut into "ab" and "cd", entry 2 is true and no blank is
        // left, so Space; cut into "ab " and "cd", the blank was kept, so Glue; cut after "a",
        // entry 1 is false, so Glue.
        truth.push_back(words ? quill::Join::Space
                        : p.blankBefore[pos] && !kept ? quill::Join::Space
                                                      : quill::Join::Glue);
    }
    return k == paragraphs.size() ? truth : std::vector<quill::Join>{};
}

RuleTally measureRules(const std::vector<Text>& texts, Half half, const std::vector<wrapgen::Wrap>& wraps,
                       const quill::Dictionary* dictionary)
{
    RuleTally tally;
    for (const Text& text : texts) {
        if (text.half != half)
            continue;
        for (const wrapgen::Wrap& wrap : wraps) {
            const std::string utf8 = wrapgen::wrapText(text.truth, wrap);
            const std::vector<quill::Join> want = truthOfBreaks(text.truth, utf8, wrap);
            for (quill::Encoding e : {quill::Encoding::Cp949, quill::Encoding::Utf8}) {
                if (e == quill::Encoding::Cp949 && !text.cp949)
                    continue;
                const std::string pane = e == quill::Encoding::Cp949 ? text::applyLoadRules(wrapgen::toCp949(utf8))
                                                                      : text::applyLoadRulesUtf8(utf8);
                const std::vector<quill::BreakDecision> got = decisionsOf(pane, e, dictionary);
                if (got.empty())
                    continue;  // the rules kept the file
                // The answers include the last line's Paragraph, which is no break between two
                // lines: ten lines need ten answers and nine decisions. An empty list of answers
                // ends up here too, since got has at least one entry.
                if (got.size() + 1 != want.size()) {
                    ++tally.misaligned;
                    continue;
                }
                ++tally.runs;
                // The conditional picks the array itself, not a copy, so the increment lands in
                // the tally.
                for (std::size_t i = 0; i < got.size(); ++i)
                    ++(got[i].join == want[i] ? tally.right : tally.wrong)[std::size_t(got[i].rule)];
            }
        }
    }
    return tally;
}

}  // namespace corpus
