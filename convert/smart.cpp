// Cut-aware joining: each line break gets its evidence record, and the rule tables decide it.
#include "convert/smart.h"

#include "convert/charclass.h"
#include "convert/filewords.h"
#include "convert/headings.h"
#include "convert/lines.h"
#include "convert/tuning.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace quill {
namespace {

using lines::Line;

const Tuning kTuning;

// Particles and endings: a fragment that is one of these continues the word before it.
struct Particle {
    std::string_view utf8;
    std::string_view cp949;
};
constexpr Particle kParticles[] = {
    {"는", "\xB4\xC2"}, {"은", "\xC0\xBA"}, {"이", "\xC0\xCC"}, {"가", "\xB0\xA1"},
    {"을", "\xC0\xBB"}, {"를", "\xB8\xA6"}, {"의", "\xC0\xC7"}, {"에", "\xBF\xA1"},
    {"와", "\xBF\xCD"}, {"과", "\xB0\xFA"}, {"도", "\xB5\xB5"}, {"만", "\xB8\xB8"},
    {"로", "\xB7\xCE"}, {"으로", "\xC0\xB8\xB7\xCE"}, {"에서", "\xBF\xA1\xBC\xAD"},
    {"에게", "\xBF\xA1\xB0\xD4"}, {"께", "\xB2\xB2"}, {"한테", "\xC7\xD1\xC5\xD7"},
    {"다", "\xB4\xD9"}, {"고", "\xB0\xED"}, {"며", "\xB8\xE7"}, {"면", "\xB8\xE9"},
    {"서", "\xBC\xAD"}, {"지", "\xC1\xF6"}, {"게", "\xB0\xD4"}, {"죠", "\xC1\xD2"},
    {"요", "\xBF\xE4"}, {"네", "\xB3\xD7"}, {"니", "\xB4\xCF"}, {"냐", "\xB3\xC4"}, {"야", "\xBE\xDF"},
    {"었다", "\xBE\xFA\xB4\xD9"}, {"았다", "\xBE\xD2\xB4\xD9"}, {"였다", "\xBF\xB4\xB4\xD9"},
    {"했다", "\xC7\xDF\xB4\xD9"}, {"겠다", "\xB0\xDA\xB4\xD9"},
    {"습니다", "\xBD\xC0\xB4\xCF\xB4\xD9"}, {"니다", "\xB4\xCF\xB4\xD9"}, {"까", "\xB1\xEE"},
    {"듯", "\xB5\xED"}, {"던", "\xB4\xF8"}, {"랴", "\xB7\xAA"}, {"려", "\xB7\xC1"},
    {"라", "\xB6\xF3"}, {"란", "\xB6\xF5"}, {"랑", "\xB6\xFB"}, {"든", "\xB5\xE7"},
    {"거든", "\xB0\xC5\xB5\xE7"}, {"이다", "\xC0\xCC\xB4\xD9"}, {"처럼", "\xC3\xB3\xB7\xB3"},
    {"보다", "\xBA\xB8\xB4\xD9"}, {"부터", "\xBA\xCE\xC5\xCD"}, {"까지", "\xB1\xEE\xC1\xF6"},
    {"마저", "\xB8\xB6\xC0\xFA"}, {"조차", "\xC1\xB6\xC2\xF7"}, {"밖에", "\xB9\xDB\xBF\xA1"},
    {"에서도", "\xBF\xA1\xBC\xAD\xB5\xB5"}, {"에서는", "\xBF\xA1\xBC\xAD\xB4\xC2"}, {"에게는", "\xBF\xA1\xB0\xD4\xB4\xC2"},
    {"에게도", "\xBF\xA1\xB0\xD4\xB5\xB5"}, {"으로는", "\xC0\xB8\xB7\xCE\xB4\xC2"}, {"으로도", "\xC0\xB8\xB7\xCE\xB5\xB5"},
    {"에는", "\xBF\xA1\xB4\xC2"}, {"에도", "\xBF\xA1\xB5\xB5"}, {"로는", "\xB7\xCE\xB4\xC2"},
    {"로도", "\xB7\xCE\xB5\xB5"}, {"까지도", "\xB1\xEE\xC1\xF6\xB5\xB5"}, {"부터는", "\xBA\xCE\xC5\xCD\xB4\xC2"},
    {"라고", "\xB6\xF3\xB0\xED"}, {"이라고", "\xC0\xCC\xB6\xF3\xB0\xED"}, {"서는", "\xBC\xAD\xB4\xC2"},
    {"서야", "\xBC\xAD\xBE\xDF"},
};

// The last (first) byte first: most lines end (start) with none of the list.
bool endsWithOneOf(std::string_view s, std::span<const std::string_view> list)
{
    for (std::string_view q : list)
        if (!s.empty() && s.back() == q.back() && s.ends_with(q))
            return true;
    return false;
}

bool startsWithOneOf(std::string_view s, std::span<const std::string_view> list)
{
    for (std::string_view q : list)
        if (!s.empty() && s.front() == q.front() && s.starts_with(q))
            return true;
    return false;
}

// The character lists the evidence looks for, in both encodings.
struct Marks {
    std::span<const std::string_view> closingQuote, closing, startsClosing, sentenceEnd;
};

constexpr std::string_view kClosingQuoteUtf8[] = {"\"", "'", "\u201D", "\u2019", "\u300D", "\u300F"};
constexpr std::string_view kClosingQuoteCp949[] = {"\"", "'", "\xA1\xB1", "\xA1\xAF", "\xA1\xB9", "\xA1\xBB"};
constexpr std::string_view kClosingUtf8[] = {")", "]", "}", "\"", "'", "\u201D", "\u2019", "\u300D", "\u300F"};
constexpr std::string_view kClosingCp949[] = {")", "]", "}", "\"", "'", "\xA1\xB1", "\xA1\xAF", "\xA1\xB9", "\xA1\xBB"};
constexpr std::string_view kStartsClosingUtf8[] = {".", ",", "?", "!", ")", "]", "}", "~", ":", ";",
                                                   "\u201D", "\u2019", "\u300D", "\u300F", "\u2026"};
constexpr std::string_view kStartsClosingCp949[] = {".", ",", "?", "!", ")", "]", "}", "~", ":", ";",
                                                    "\xA1\xB1", "\xA1\xAF", "\xA1\xB9", "\xA1\xBB", "\xA1\xA6"};
constexpr std::string_view kSentenceEndUtf8[] = {".", "?", "!", "\"", "'", "\u201D", "\u2019",
                                                 "\u300D", "\u300F", "\u2026"};
constexpr std::string_view kSentenceEndCp949[] = {".", "?", "!", "\"", "'", "\xA1\xB1", "\xA1\xAF",
                                                  "\xA1\xB9", "\xA1\xBB", "\xA1\xA6"};

Marks marksFor(Encoding encoding)
{
    if (encoding == Encoding::Utf8)
        return {kClosingQuoteUtf8, kClosingUtf8, kStartsClosingUtf8, kSentenceEndUtf8};
    return {kClosingQuoteCp949, kClosingCp949, kStartsClosingCp949, kSentenceEndCp949};
}

bool endsWithAny(std::string_view s, const CharSet& set)
{
    // The last byte first: most lines end with none of the set.
    for (const std::string& c : set)
        if (!c.empty() && !s.empty() && s.back() == c.back() && s.ends_with(c))
            return true;
    return false;
}

bool startsWithAny(std::string_view s, const CharSet& set)
{
    for (const std::string& c : set)
        if (!c.empty() && !s.empty() && s.front() == c.front() && s.starts_with(c))
            return true;
    return false;
}

class Joiner;

// The word-level evidence, answered from the file's words and the dictionary.
class CutWords final : public WordEvidence {
public:
    explicit CutWords(Joiner& joiner) : joiner_(joiner) {}

protected:
    bool whole(std::string_view left, std::string_view right) override;
    bool stem(std::string_view left, std::string_view right) override;
    bool knows(std::string_view left, std::string_view right) override;
    std::pair<std::uint32_t, std::uint32_t> pairs(std::string_view left, std::string_view right) override;

private:
    Joiner& joiner_;
};

class Joiner {
public:
    Joiner(std::string_view body, const Options& options, Encoding encoding, const WrapStyle& style,
           const Dictionary* dictionary, const std::function<void(const ExplainedBreak&)>* explain)
        : body_(body), o_(options), enc_(encoding), st_(style), dict_(dictionary), explain_(explain),
          marks_(marksFor(encoding)), ends_(effectiveLineEnd(options)),
          questionsLeft_(kTuning.dictionaryQuestions + body.size() / kTuning.bytesPerQuestion)
    {
    }

    std::string run(const ProgressFn& progress)
    {
        std::string out;
        out.reserve(body_.size() + body_.size() / 16 + 16);
        const int total = progressTotal(o_);
        int counter = 0;
        const std::size_t size = body_.size();
        const std::string_view separator = o_.doubleBreaks ? "\r\n\r\n" : "\r\n";

        std::size_t paragraphStart = std::string::npos;  // in out
        Line prev;
        bool havePrev = false;  // a text line came before
        std::size_t blanks = 0;
        std::size_t number = 0;
        lines::Reader reader(body_, enc_);
        for (Line line; reader.next(line);) {
            ++number;
            if (progress && size > 0) {
                const int due = static_cast<int>(std::min<std::size_t>(reader.position() * total / size, total - 1));
                for (; counter < due; progress(++counter, total)) {}
            }
            if (line.blank()) {
                ++blanks;
                continue;
            }
            Join join = Join::Paragraph;
            if (havePrev)
                join = decide(prev, line, blanks, number);
            blanks = 0;
            if (!havePrev || join == Join::Paragraph) {
                if (havePrev) {
                    finishParagraph(out, paragraphStart);
                    out += separator;
                }
                paragraphStart = out.size();
                dialogue_ = startsWithAny(line.content(), o_.lineStart);
                appendLine(out, line, false, true);
            } else {
                joinTo(out, join);
                appendLine(out, line, join == Join::Glue, false);
            }
            prev = line;
            havePrev = true;
        }
        if (havePrev)
            finishParagraph(out, paragraphStart);
        if (progress)
            for (; counter < total; progress(++counter, total)) {}
        return out;
    }

    // Whether the file uses left + right whole; whether some word of it starts so.
    bool whole(std::string_view left, std::string_view right) { return fileWords().occursWhole(left, right); }
    bool stem(std::string_view left, std::string_view right)
    {
        return fileWords().stemOccurs(left, right.substr(0, charLength(right, 0, enc_)));
    }

    std::pair<std::uint32_t, std::uint32_t> pairs(std::string_view left, std::string_view right)
    {
        const FileWords::Pair p = fileWords().pairCounts(charCode(left, lastCharStart(left, enc_), enc_),
                                                         charCode(right, 0, enc_));
        return {p.inside, p.across};
    }

    // The dictionary's answer. Each question costs microseconds: a file gets a number of
    // them in proportion to its size, and longer pieces than any word are never asked.
    bool knows(std::string_view left, std::string_view right)
    {
        if (!dict_ || left.size() + right.size() == 0 || left.size() + right.size() > kTuning.longestWordBytes)
            return false;
        wordKey_.assign(left);
        wordKey_.append(right);
        if (const auto hit = words_.find(wordKey_); hit != words_.end())
            return hit->second;
        if (questionsLeft_ == 0 || (asked_ >= kTuning.trialQuestions && known_ * kTuning.trialKnownShare < asked_))
            return false;
        --questionsLeft_;
        const bool known = dict_->isWord(wordKey_, enc_);
        ++asked_;
        known_ += known;
        if (words_.size() >= kTuning.cacheEntries)
            words_.clear();  // a bounded cache: when full it starts again
        words_.emplace(wordKey_, known);
        return known;
    }

private:
    std::size_t len(std::string_view s) const { return lines::length(s, st_.unit, enc_); }

    BreakEvidence evidence(const Line& a, const Line& b, std::size_t blanks) const
    {
        BreakEvidence e;
        // A word wrap may keep its blank past the width; a cut counts every byte.
        const bool words = st_.kind == WrapKind::Words;
        const std::string_view ca = a.text.substr(0, a.text.size() - a.trailBytes);
        const std::string_view cb = b.text.substr(0, b.text.size() - b.trailBytes);
        const std::string_view first = b.content();
        e.lengthBefore = len(words ? ca : a.text);
        e.lengthAfter = len(words ? cb : b.text);
        e.nextChar = len(b.text.substr(0, charLength(b.text, 0, enc_)));
        e.nextWord = len(first.substr(0, std::min(first.find(' '), first.size())));
        e.blankLines = blanks;
        e.indentAfter = b.leadBlanks;
        e.oneAsciiBlankAfter = b.leadBytes == 1 && b.text[0] == ' ';
        e.blankBefore = a.trailBytes > 0;
        e.blankAfter = b.leadBytes > 0;
        e.endsMark = endsWithAny(ca, ends_);
        e.opensMark = startsWithAny(first, o_.lineStart);
        e.endsSentence = endsWithOneOf(ca, marks_.sentenceEnd);
        e.endsClosingQuote = endsWithOneOf(ca, marks_.closingQuote);
        e.startsClosing = startsWithOneOf(b.text, marks_.startsClosing);
        e.dialogue = dialogue_;
        e.structureBefore = !isFullLine(e.lengthBefore, st_.width) && structural(a.content());
        e.structureAfter = !isFullLine(e.lengthAfter, st_.width) && structural(b.content());
        return e;
    }

    Join decide(const Line& a, const Line& b, std::size_t blanks, std::size_t number)
    {
        const BreakEvidence e = evidence(a, b, blanks);
        BreakDecision d = decideBreak(e, st_);
        if (d.rule != RuleId::WordLevel) {
            if (explain_)
                (*explain_)({number, a.text, b.text, e, d, nullptr});
            return d.join;
        }
        CutWords w(*this);
        wordEvidence(a.text, b.text, w);
        d = decideWords(w, kTuning);
        if (explain_)
            (*explain_)({number, a.text, b.text, e, d, &w});
        return d.join;
    }

    // The pieces on either side of a cut that dropped the blank it fell on.
    void wordEvidence(std::string_view a, std::string_view b, WordEvidence& w) const
    {
        const std::size_t blank = a.rfind(' ');
        w.left = a.substr(blank == std::string_view::npos ? 0 : blank + 1);
        w.rightToken = b.substr(0, std::min(b.find(' '), b.size()));
        w.right = wordPart(w.rightToken);
        w.openStraightQuote = std::count(a.begin(), a.end(), '"') % 2 == 1;
        w.rightIsWord = isWordChar(w.rightToken, enc_);
        w.leftEndsWord = isWordChar(w.left.substr(lastCharStart(w.left, enc_)), enc_);
        w.leftEndsClosing = endsWithOneOf(w.left, marks_.closing);
        w.rightClosing = startsWithOneOf(w.rightToken, marks_.startsClosing);
        w.rightParticle = isParticle(w.right);
        w.rightLieul = startsWithLieul(w.right, enc_);
        w.leftChars = lines::length(w.left, WidthUnit::Chars, enc_);
        w.rightChars = lines::length(w.right, WidthUnit::Chars, enc_);
    }

    // The heading evidence: what the line alone looks like. A heading is a few words, so a
    // longer line is never looked at.
    bool structural(std::string_view content) const
    {
        if (content.empty() || content.size() > 4 * kHeadingMaxChars)
            return false;
        const LineShape shape = lookOfLine(content, enc_).shape;
        return shape != LineShape::Prose && shape != LineShape::Blank;
    }

    // The word at the start of s without what follows it: "피는," is "피는".
    std::string_view wordPart(std::string_view s) const
    {
        std::size_t end = 0;
        while (end < s.size() && isWordChar(s.substr(end), enc_))
            end += charLength(s, end, enc_);
        return s.substr(0, end);
    }

    bool isParticle(std::string_view word) const
    {
        if (word.empty())
            return false;
        for (const Particle& p : kParticles) {
            const std::string_view q = enc_ == Encoding::Utf8 ? p.utf8 : p.cp949;
            if (word.size() == q.size() && word.front() == q.front() && word == q)
                return true;
        }
        return false;
    }

    const FileWords& fileWords()
    {
        if (!vocabularyBuilt_) {
            vocabularyBuilt_ = true;
            fileWords_.build(body_, enc_, kTuning.vocabularyBytes, kTuning.pairBytes,
                             [this](std::string_view line) { return isFullLine(len(line), st_.width); });
        }
        return fileWords_;
    }

    // Blanks as the rules leave them inside a line: runs halved (twice with mergeBlanks).
    void appendLine(std::string& out, const Line& line, bool glued, bool first) const
    {
        std::string_view t = line.text;
        if (!first && !glued)
            t = t.substr(line.leadBytes);
        const int halvings = o_.mergeBlanks ? 2 : 1;
        std::size_t i = 0;
        while (i < t.size()) {
            const std::size_t sp = t.find("  ", i);
            if (sp == std::string_view::npos) {
                out.append(t.substr(i));
                break;
            }
            out.append(t.substr(i, sp - i));
            const std::size_t end = std::min(t.find_first_not_of(' ', sp), t.size());
            std::size_t run = end - sp;
            for (int h = 0; h < halvings; ++h)
                run = (run + 1) / 2;
            out.append(run, ' ');
            i = end;
        }
    }

    // What goes between a line and the next one of its paragraph.
    void joinTo(std::string& out, Join join) const
    {
        // A word wrap's blanks become the one join blank; a cut keeps what it cut.
        const bool glue = join == Join::Glue;
        if (!glue)
            while (!out.empty() && out.back() == ' ')
                out.pop_back();
        if (o_.markJoins)
            out += o_.middleDot;
        else if (!glue)
            out += ' ';
    }

    void finishParagraph(std::string& out, std::size_t start)
    {
        if (o_.removeTrailingBlanks && out.size() > start && out.back() == ' ')
            out.pop_back();
        if (!o_.removeIndent)
            return;
        // As the rules do it: pairs of blanks go, or a blank after a middle dot.
        std::size_t w = start;
        for (std::size_t r = start; r < out.size();) {
            if (!o_.markJoins && out[r] == ' ' && r + 1 < out.size() && out[r + 1] == ' ') {
                r += 2;
                continue;
            }
            if (o_.markJoins && out.compare(r, 2, o_.middleDot) == 0 && r + 2 < out.size()
                && out[r + 2] == ' ') {
                out[w++] = out[r];
                out[w++] = out[r + 1];
                r += 3;
                continue;
            }
            out[w++] = out[r++];
        }
        out.resize(w);
    }

    std::string_view body_;
    const Options& o_;
    Encoding enc_;
    WrapStyle st_;
    const Dictionary* dict_;
    const std::function<void(const ExplainedBreak&)>* explain_;
    Marks marks_;
    CharSet ends_;
    std::string wordKey_;
    std::size_t questionsLeft_;
    std::size_t asked_ = 0;
    std::size_t known_ = 0;
    std::unordered_map<std::string, bool> words_;
    bool dialogue_ = false;  // the paragraph being joined opened with a quote
    FileWords fileWords_;
    bool vocabularyBuilt_ = false;
};

bool CutWords::whole(std::string_view left, std::string_view right)
{
    return joiner_.whole(left, right);
}

bool CutWords::stem(std::string_view left, std::string_view right)
{
    return joiner_.stem(left, right);
}

bool CutWords::knows(std::string_view left, std::string_view right)
{
    return joiner_.knows(left, right);
}

std::pair<std::uint32_t, std::uint32_t> CutWords::pairs(std::string_view left, std::string_view right)
{
    return joiner_.pairs(left, right);
}

}  // namespace

Conversion convertSmart(std::string_view body, const Options& options, Encoding encoding,
                        const Dictionary* dictionary, const ProgressFn& progress, Explanation* explain)
{
    const WrapStyle style = estimateWrapStyle(body, encoding, explain ? &explain->figures : nullptr);
    if (explain) {
        explain->encoding = encoding;
        explain->style = style;
    }
    if (style.kind == WrapKind::None)
        return convert(body, options, progress);
    Conversion c;
    c.refusal = check(body);
    if (c.ok())
        c.result = Joiner(body, options, encoding, style, dictionary, explain && explain->onBreak ? &explain->onBreak : nullptr)
                       .run(progress);
    return c;
}

}  // namespace quill
