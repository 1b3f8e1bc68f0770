// The joining corpus: real Korean texts with their true paragraphs, wrapped every way real
// files come (and as found, for files wrapped in the wild), converted with the rules and with
// the smart mode in both encodings. Plain C++; used by the corpus test and the join benchmark.
#pragma once

#include "text/encoding.h"
#include "testkit/wrapgen.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace quill {
class Dictionary;
}

namespace corpus {

// The smart mode is tuned on the development half only; the held-out half measures it.
enum class Half { Development, HeldOut };

struct Text {
    std::string name;
    Half half = Half::Development;
    std::vector<std::string> truth;  // normalized UTF-8 paragraphs
    std::string found;               // the UTF-8 file as found; empty for prose of our own wrap
    bool cp949 = true;               // every character has a code page 949 form
};

// The texts the folder's texts.tsv lists, in its order; throws std::runtime_error for a line
// it cannot read or a listed file it cannot open.
std::vector<Text> load(const std::string& folder);

// The wraps every text goes through: each unit, kind, indent and spacing at least once, at
// widths and bands real files have.
std::vector<wrapgen::Wrap> standardWraps();

// `count` of `wraps`, the same ones for the same seed.
std::vector<wrapgen::Wrap> sample(std::vector<wrapgen::Wrap> wraps, std::size_t count, std::uint32_t seed);

struct Count {
    bool ran = false;  // false when the text has no code page 949 form
    int rules = 0;     // paragraphs given back exactly
    int smart = 0;
    bool lawHolds = true;  // the smart mode changed nothing but blanks and line breaks
};

struct Run {
    std::string text;
    Half half = Half::Development;
    std::string wrap;  // "as found" for the file as found
    int paragraphs = 0;
    Count cp949;
    Count utf8;
};

// True when `a` and `b` differ in blanks (full-width ones too) and line breaks alone.
bool onlyBlanksDiffer(std::string_view a, std::string_view b, bool cp949);

// One text wrapped by `wrap` (or as found when there is no wrap), in both encodings.
Run measure(const Text& text, const std::optional<wrapgen::Wrap>& wrap, const quill::Dictionary* dictionary);

// What the smart mode makes of the text wrapped by `wrap` (or as found), read in `encoding`, in
// UTF-8: to look at its misses, or to hold the two encodings to each other. Empty when it
// refuses the text.
std::string smartResult(const Text& text, const std::optional<wrapgen::Wrap>& wrap,
                        const quill::Dictionary* dictionary, quill::Encoding encoding = quill::Encoding::Utf8);

// Every text through its file as found and through `wraps`.
std::vector<Run> measureAll(const std::vector<Text>& texts, const std::vector<wrapgen::Wrap>& wraps,
                            const quill::Dictionary* dictionary);

struct Totals {
    int runs = 0;
    int paragraphs = 0;  // over the runs of each encoding
    int rulesCp949 = 0, smartCp949 = 0, rulesUtf8 = 0, smartUtf8 = 0;
    int smartBelowRules = 0;  // runs (encoding by encoding) where the smart mode gives fewer
    int lawBroken = 0;
    int encodingsDiffer = 0;  // runs where the smart mode gives the two encodings different counts
};

Totals total(const std::vector<Run>& runs);
std::vector<Run> ofHalf(const std::vector<Run>& runs, Half half);

// A Markdown table, a row per run, then the totals of each half, of all, of the files as
// found and of each text.
void printTable(std::ostream& out, const std::vector<Run>& runs);

const char* halfName(Half half);

}  // namespace corpus
