// Cut-aware joining: each line break is decided from the file's wrap width and style, its
// indents and, at cuts that dropped their blank, from Korean words.
#include "convert/smart.h"

#include "convert/charclass.h"
#include "convert/filewords.h"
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

enum class Join { Paragraph, Space, Glue };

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

class Joiner {
public:
    Joiner(std::string_view body, const Options& options, Encoding encoding, const WrapStyle& style,
           const Dictionary* dictionary)
        : body_(body), o_(options), enc_(encoding), st_(style), dict_(dictionary),
          ends_(effectiveLineEnd(options)),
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
        lines::Reader reader(body_, enc_);
        for (Line line; reader.next(line);) {
            if (progress && size > 0) {
                const int due = static_cast<int>(std::min<std::size_t>(reader.position() * total / size, total - 1));
                for (; counter < due; progress(++counter, total)) {}
            }
            if (line.blank()) {
                ++blanks;
                continue;
            }
            Join join = Join::Paragraph;
            if (havePrev && (blanks == 0 || (st_.doubleSpaced && blanks == 1)))
                join = decide(prev, line);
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

private:
    std::size_t len(std::string_view s) const { return lines::length(s, st_.unit, enc_); }

    bool endsWithAny(std::string_view s, const CharSet& set) const
    {
        // The last byte first: most lines end in none of the set.
        for (const std::string& c : set)
            if (!c.empty() && !s.empty() && s.back() == c.back() && s.ends_with(c))
                return true;
        return false;
    }

    bool startsWithAny(std::string_view s, const CharSet& set) const
    {
        for (const std::string& c : set)
            if (!c.empty() && !s.empty() && s.front() == c.front() && s.starts_with(c))
                return true;
        return false;
    }

    bool endsClosingQuote(std::string_view s) const
    {
        static constexpr std::string_view kUtf8[] = {"\"", "'", "\u201D", "\u2019", "\u300D", "\u300F"};
        static constexpr std::string_view kCp949[] = {"\"", "'", "\xA1\xB1", "\xA1\xAF", "\xA1\xB9", "\xA1\xBB"};
        return endsWithOneOf(s, enc_ == Encoding::Utf8 ? std::span<const std::string_view>(kUtf8) : std::span<const std::string_view>(kCp949));
    }

    // The word at the start of s without what follows it: "피는," is "피는".
    std::string_view wordPart(std::string_view s) const
    {
        std::size_t end = 0;
        while (end < s.size() && isWordChar(s.substr(end), enc_))
            end += charLength(s, end, enc_);
        return s.substr(0, end);
    }

    bool endsClosing(std::string_view s) const
    {
        static constexpr std::string_view kUtf8[] = {")", "]", "}", "\"", "'", "\u201D", "\u2019", "\u300D", "\u300F"};
        static constexpr std::string_view kCp949[] = {")", "]", "}", "\"", "'", "\xA1\xB1", "\xA1\xAF", "\xA1\xB9", "\xA1\xBB"};
        return endsWithOneOf(s, enc_ == Encoding::Utf8 ? std::span<const std::string_view>(kUtf8) : std::span<const std::string_view>(kCp949));
    }

    bool startsClosing(std::string_view s) const
    {
        static constexpr std::string_view kUtf8[] = {".", ",", "?", "!", ")", "]", "}", "~", ":", ";",
                                                     "\u201D", "\u2019", "\u300D", "\u300F", "\u2026"};
        static constexpr std::string_view kCp949[] = {".", ",", "?", "!", ")", "]", "}", "~", ":", ";",
                                                      "\xA1\xB1", "\xA1\xAF", "\xA1\xB9", "\xA1\xBB", "\xA1\xA6"};
        return startsWithOneOf(s, enc_ == Encoding::Utf8 ? std::span<const std::string_view>(kUtf8) : std::span<const std::string_view>(kCp949));
    }

    bool endsSentence(std::string_view s) const
    {
        static constexpr std::string_view kUtf8[] = {".", "?", "!", "\"", "'", "\u201D", "\u2019",
                                                     "\u300D", "\u300F", "\u2026"};
        static constexpr std::string_view kCp949[] = {".", "?", "!", "\"", "'", "\xA1\xB1", "\xA1\xAF",
                                                      "\xA1\xB9", "\xA1\xBB", "\xA1\xA6"};
        return endsWithOneOf(s, enc_ == Encoding::Utf8 ? std::span<const std::string_view>(kUtf8) : std::span<const std::string_view>(kCp949));
    }

    Join decide(const Line& a, const Line& b)
    {
        const std::size_t w = st_.width;
        // A word wrap may keep its blank past the width; a cut counts every byte.
        const bool words = st_.kind == WrapKind::Words;
        const std::string_view ca = a.text.substr(0, a.text.size() - a.trailBytes);
        const std::string_view cb = b.text.substr(0, b.text.size() - b.trailBytes);
        const std::size_t lenA = len(words ? ca : a.text);
        if (lenA > w || len(words ? cb : b.text) > w)
            return Join::Paragraph;  // not wrapped: a title, a centred name
        if (st_.indents && b.leadBlanks > 0) {
            // A kept blank at a cut is one ASCII blank after a line of the full width: any
            // shorter line would have taken the blank.
            const bool blankAtCut = st_.kind == WrapKind::Cut && st_.cutKeepsBlanks && lenA == w
                                    && b.leadBytes == 1 && b.text[0] == ' ' && a.trailBytes == 0;
            if (blankAtCut && (st_.indentWidth >= 2 || st_.wideIndents || !endsWithAny(ca, ends_)))
                return Join::Glue;
            return Join::Paragraph;
        }
        if (st_.indents && st_.mixedIndents && b.leadBlanks == 0 && endsClosingQuote(ca))
            return Join::Paragraph;

        if (words) {
            const std::string_view first = b.content();
            const std::size_t word = len(first.substr(0, std::min(first.find(' '), first.size())));
            if (lenA + 1 + word <= w)
                return Join::Paragraph;
            if (endsWithAny(ca, ends_) && startsWithAny(first, o_.lineStart))
                return Join::Paragraph;
            return Join::Space;
        }

        const std::size_t next = len(b.text.substr(0, charLength(b.text, 0, enc_)));
        if (st_.cutKeepsBlanks) {
            if (lenA + next <= w)
                return Join::Paragraph;
            // Inside a paragraph a blank follows a sentence's end, on one line or the other.
            const bool blankAround = a.trailBytes > 0 || b.leadBytes > 0;
            return !blankAround && !st_.indents && endsSentence(a.text) ? Join::Paragraph : Join::Glue;
        }
        // A dropped blank took one column that nothing shows.
        if (lenA + 1 + next <= w)
            return Join::Paragraph;
        if (lenA + next <= w) {
            if (startsClosing(b.text))
                return Join::Glue;
            return !st_.indents && endsWithAny(ca, ends_) ? Join::Paragraph : Join::Space;
        }
        if (a.trailBytes > 0 || b.leadBytes > 0)
            return Join::Glue;
        // A paragraph that opens a quotation ends where it closes: dialogue stands alone.
        if (!st_.indents && endsSentence(a.text)
            && (startsWithAny(b.text, o_.lineStart) || (dialogue_ && endsClosingQuote(a.text))))
            return Join::Paragraph;
        return blankAtDroppedCut(a.text, b.text) ? Join::Space : Join::Glue;
    }

    // A cut that dropped the blank it fell on looks like a cut inside a word: words decide.
    bool blankAtDroppedCut(std::string_view a, std::string_view b)
    {
        const std::size_t leftStart = a.rfind(' ') == std::string_view::npos ? 0 : a.rfind(' ') + 1;
        const std::string_view left = a.substr(leftStart);
        std::string_view right = b.substr(0, std::min(b.find(' '), b.size()));
        // Punctuation that closes what stands before it never follows a blank.
        if (startsClosing(right))
            return false;
        // A straight quote closes when the line before has one open.
        if (right.starts_with('"') && std::count(a.begin(), a.end(), '"') % 2 == 1)
            return false;
        if (!isWordChar(right, enc_))
            return true;
        if (!isWordChar(left.substr(lastCharStart(left, enc_)), enc_))
            return !(endsClosing(left) && isParticle(wordPart(right)));  // "놈)이", "…"라고
        right = wordPart(right);

        // Each reading holds when all its words are words: one word, or two. A single
        // character is nearly always some word to the dictionary, so it counts only when the
        // file has it standing alone. The file's own evidence comes first: the dictionary is
        // asked only where it does not decide.
        const bool leftWhole = occursWhole(left);
        const bool rightWhole = occursWhole(right);
        const auto word = [&](std::string_view w, bool whole) {
            return whole || (charLength(w, 0, enc_) < w.size() && knows(w));
        };
        const std::string_view rightFirst = right.substr(0, charLength(right, 0, enc_));
        bool result;
        if (occursWhole(left, right) || isParticle(right)) {
            result = false;
        } else if (startsWithLieul(right, enc_) && !rightWhole) {
            result = false;
        } else if (fileWords().stemOccurs(left, rightFirst) && !(leftWhole && rightWhole)) {
            // The file's words that begin with the joined stem: "대강|이에서도" after "대강이가".
            result = false;
        } else {
            const bool one = canAsk() && knows(std::string(left) + std::string(right));
            const bool two = word(left, leftWhole) && word(right, rightWhole);
            if (!one && knows(left) && knows(right)
                && (leftWhole || rightWhole || (chars(left) == 1 && chars(right) >= 2))) {
                // No word for the two together, a word on each side ("엉|하고", "찍|갈겼는데"):
                // a single syllable counts here when the file uses a side whole or the other
                // side is a longer word.
                result = true;
            } else if (one != two) {
                result = two;
            } else {
                const auto [inside, across] = fileWords().pairCounts(charCode(left, lastCharStart(left, enc_), enc_),
                                                                     charCode(rightFirst, 0, enc_));
                if (inside > 2 * across)
                    result = false;
                else if (across > 2 * inside)
                    result = true;
                else if (two)
                    result = leftWhole && rightWhole;
                else  // neither: a long or half-known pair is two words, a short unknown one is cut
                    result = chars(left) + chars(right) >= 6;
            }
        }
        return result;
    }

    std::size_t chars(std::string_view s) const { return lines::length(s, WidthUnit::Chars, enc_); }

    bool isParticle(std::string_view word) const
    {
        for (const Particle& p : kParticles) {
            const std::string_view q = enc_ == Encoding::Utf8 ? p.utf8 : p.cp949;
            if (word.size() == q.size() && word.front() == q.front() && word == q)
                return true;
        }
        return false;
    }

    bool canAsk() const { return dict_ != nullptr; }

    // The dictionary's answer. Each question costs microseconds: a file gets a number of
    // them in proportion to its size, and longer pieces than any word are never asked.
    bool knows(std::string_view word)
    {
        if (!dict_ || word.empty() || word.size() > kTuning.longestWordBytes)
            return false;
        wordKey_.assign(word);
        if (const auto hit = words_.find(wordKey_); hit != words_.end())
            return hit->second;
        if (questionsLeft_ == 0 || (asked_ >= kTuning.trialQuestions && known_ * kTuning.trialKnownShare < asked_))
            return false;
        --questionsLeft_;
        const bool known = dict_->isWord(word, enc_);
        ++asked_;
        known_ += known;
        remember(words_, wordKey_, known);
        return known;
    }

    // A cache that stays within its bound: when full it starts again.
    static void remember(std::unordered_map<std::string, bool>& cache, const std::string& key, bool value)
    {
        if (cache.size() >= kTuning.cacheEntries)
            cache.clear();
        cache.emplace(key, value);
    }

    const FileWords& fileWords()
    {
        if (!vocabularyBuilt_) {
            vocabularyBuilt_ = true;
            fileWords_.build(body_, enc_, kTuning.vocabularyBytes, kTuning.pairBytes,
                             [this](std::string_view line) { return len(line) + 1 >= st_.width; });
        }
        return fileWords_;
    }

    // Words that stand whole between blanks somewhere in the file, away from any cut.
    bool occursWhole(std::string_view left, std::string_view right = {})
    {
        return fileWords().occursWhole(left, right);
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

}  // namespace

Options optionsFor(const Options& options, const TextOptions& text, Encoding encoding)
{
    Options o = options;
    if (encoding == Encoding::Utf8) {
        o.lineEnd = text.lineEndUtf8;
        o.lineStart = text.lineStartUtf8;
        o.middleDot = std::string(kUtf8MiddleDot);
    }
    return o;
}

Conversion convertText(std::string_view source, const Options& options, const TextOptions& text,
                       const ProgressFn& progress)
{
    const Encoding encoding = resolveEncoding(source, text.encoding);
    if (encoding == Encoding::Cp949 && !text.smart)
        return convert(source, options, progress);

    const bool bom = encoding == Encoding::Utf8 && hasUtf8Bom(source);
    const std::string_view body = bom ? source.substr(kUtf8Bom.size()) : source;
    const Options o = optionsFor(options, text, encoding);
    Conversion c;
    const WrapStyle style = text.smart ? estimateWrapStyle(body, encoding) : WrapStyle{};
    if (style.kind == WrapKind::None) {
        c = convert(body, o, progress);
    } else {
        c.refusal = check(body);
        if (c.ok())
            c.result = Joiner(body, o, encoding, style, text.dictionary).run(progress);
    }
    if (c.ok() && bom)
        c.result.insert(0, kUtf8Bom);
    return c;
}

}  // namespace quill
