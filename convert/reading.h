// One reading of a file: what it is (encoding, byte-order mark, wrap, headings and chapters,
// each break's decision) made once from its bytes and the options, and every output a view
// of it - the text result, the book's chapters, the explanation, the chapter listing. The
// outputs cannot disagree, since none of them reads the file again. Plain C++.
#pragma once

#include "convert/textconvert.h"
#include "structure/chapters.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quill {

// What a reading works out beyond the text result; each costs time or memory, so only the
// views that need it ask.
struct ReadingOptions {
    bool chapters = false;          // the headings and chapters, found as the reading is made
    HeadingPattern headingPattern;  // with chapters: a line is a heading exactly when it says so
    bool breaks = false;            // a record of each break the cut-aware mode decides
    // Told of each break the cut-aware mode decides, as it decides it.
    std::function<void(const ExplainedBreak&)> onBreak;
};

// One break the cut-aware mode decided: 40 bytes, kept only when asked for.
struct BreakRecord {
    static constexpr std::uint32_t kNoWords = UINT32_MAX;
    std::uint64_t before = 0;  // where the two lines lie in the body (without the byte-order mark)
    std::uint64_t after = 0;
    std::uint32_t beforeLength = 0;
    std::uint32_t afterLength = 0;
    std::uint32_t line = 0;  // the number of the line after the break, from 1
    std::uint32_t words = kNoWords;  // into Reading::words(), at a word-level decision
    BreakDecision decision;
};

// What the word level asked at one break.
struct WordRecord {
    std::string_view left;
    std::string_view right;
    WordEvidence::Asked asked;
};

// Where a chapter's paragraphs lie in the text result.
struct ChapterText {
    std::string_view heading;  // in the source's encoding; empty for the text before the first
    std::size_t begin = 0;     // of the result, without its byte-order mark
    std::size_t end = 0;
};

class Reading {
public:
    // `source` (the whole file, byte-order mark included) must outlive the reading. The
    // chapters are found here; the conversion waits for convert() or convertInto().
    Reading(std::string_view source, const Options& options, const TextOptions& text, ReadingOptions reading = {});

    Encoding encoding() const { return encoding_; }
    bool bom() const { return bom_; }
    std::string_view source() const { return source_; }
    std::string_view body() const { return body_; }  // without the byte-order mark
    const Options& options() const { return options_; }  // those of the file's encoding
    const TextOptions& text() const { return text_; }

    const ChapterMap& chapters() const { return chapters_; }
    // Finds the headings and chapters (with ReadingOptions::headingPattern) where the reading
    // was made without them: it touches nothing the conversion does, so a caller may run it
    // on another thread beside convert().
    void findChapters();

    // The text result, as convertText gives it, kept in the reading.
    const Conversion& convert(const ProgressFn& progress = {});
    // The same given away, for a caller that keeps only the text.
    Conversion takeResult(const ProgressFn& progress = {});
    // The most bytes convertInto can write.
    std::size_t capacity() const;
    // The text result into `out`, which has room for capacity() bytes, as convertTextInto:
    // for a caller that keeps the result in a buffer of its own.
    Written convertInto(char* out, const ProgressFn& progress = {});

    // After a conversion in the cut-aware mode: the wrap found and its figures (kind None
    // where the rules kept the file), and with ReadingOptions::breaks each break in order.
    const WrapStyle& style() const { return explanation_.style; }
    const WrapFigures& figures() const { return explanation_.figures; }
    const std::vector<BreakRecord>& breaks() const { return breaks_; }
    const std::vector<WordRecord>& words() const { return words_; }
    std::string_view lineOf(std::uint64_t at, std::uint32_t length) const { return body_.substr(at, length); }

    // The chapters of `result` (a text result of this reading, byte-order mark and all): the
    // text before the first heading, then each chapter's paragraphs between its heading and
    // the next. Each heading is found where the conversion put it, so a heading joined into
    // a paragraph cuts that paragraph, and no text is lost or held twice.
    std::vector<ChapterText> chapterTexts(std::string_view result) const;

private:
    void record(const ExplainedBreak& b);
    Conversion run(const ProgressFn& progress);

    std::string_view source_;
    std::string_view body_;
    Encoding encoding_ = Encoding::Cp949;
    bool bom_ = false;
    Options options_;
    TextOptions text_;
    ReadingOptions reading_;
    ChapterMap chapters_;
    Explanation explanation_;
    std::vector<BreakRecord> breaks_;
    std::vector<WordRecord> words_;
    std::optional<Conversion> conversion_;
};

// Where a place of the text lies in its result: `at`, the first byte of the result that
// came from the text at or after it, and `before`, just past the last byte that came from
// the text before it (what lies between is blanks, line breaks and a join's mark).
struct ResultPlace {
    std::size_t before = 0;
    std::size_t at = 0;
};

// Where each of `offsets` (ascending, into `body`) lies in `result`, a conversion of `body`
// under `options`: the conversion changes only blanks and line breaks and puts the middle dot
// at joins, so the other bytes keep their order. An offset past the text's last other byte,
// or where the result stops agreeing with the text, lies at the result's end.
std::vector<ResultPlace> locateInResult(std::string_view body, std::string_view result,
                                        const std::vector<std::size_t>& offsets, std::string_view middleDot);

}  // namespace quill
