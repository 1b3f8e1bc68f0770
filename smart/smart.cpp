// Cut-aware joining: each line break gets its evidence record, and the rule tables decide it.
#include "smart/smart.h"

#include "text/charclass.h"
#include "smart/filewords.h"
#include "structure/headings.h"
#include "text/lines.h"
#include "text/scan.h"
#include "smart/tuning.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <optional>
#include <vector>

namespace quill {
namespace {

using lines::Line;

// Marks a line may end or start with, kept by their last and by their first byte: most lines
// end (start) with a byte no mark ends (starts) with, which one bit tells, and the few marks
// that do are compared byte by byte.
class Affixes {
public:
    template <typename List>
    explicit Affixes(const List& list)
    {
        for (std::string_view q : list) {
            if (q.empty())
                continue;
            byLast_[static_cast<unsigned char>(q.back())].emplace_back(q);
            byFirst_[static_cast<unsigned char>(q.front())].emplace_back(q);
            lasts_[static_cast<unsigned char>(q.back()) / 64] |= std::uint64_t(1) << (q.back() & 63);
            firsts_[static_cast<unsigned char>(q.front()) / 64] |= std::uint64_t(1) << (q.front() & 63);
        }
    }

    bool endOf(std::string_view s) const
    {
        if (s.empty() || !has(lasts_, s.back()))
            return false;
        for (const std::string& q : byLast_[static_cast<unsigned char>(s.back())])
            if (q.size() <= s.size() && sameBytes(s.data() + s.size() - q.size(), q))
                return true;
        return false;
    }

    bool startOf(std::string_view s) const
    {
        if (s.empty() || !has(firsts_, s.front()))
            return false;
        for (const std::string& q : byFirst_[static_cast<unsigned char>(s.front())])
            if (q.size() <= s.size() && sameBytes(s.data(), q))
                return true;
        return false;
    }

private:
    // Marks are a few bytes long: a loop costs less than a call.
    static bool sameBytes(const char* p, const std::string& q)
    {
        for (std::size_t i = 0; i < q.size(); ++i)
            if (p[i] != q[i])
                return false;
        return true;
    }

    static bool has(const std::array<std::uint64_t, 4>& bytes, char c)
    {
        return (bytes[static_cast<unsigned char>(c) / 64] >> (c & 63)) & 1;
    }

    std::array<std::vector<std::string>, 256> byLast_;
    std::array<std::vector<std::string>, 256> byFirst_;
    // A bit for each byte some mark ends (starts) with: a few bytes to look at, where the
    // lists take kilobytes.
    std::array<std::uint64_t, 4> lasts_{};
    std::array<std::uint64_t, 4> firsts_{};
};

// Whether c stands in s an odd number of times. Most lines hold no quote at all: a search
// for each finds that at once.
bool oddCount(std::string_view s, char c)
{
    bool odd = false;
    for (std::size_t at = s.find(c); at != std::string_view::npos; at = s.find(c, at + 1))
        odd = !odd;
    return odd;
}

// The encoding's punctuation, each list ready for Affixes' look-up.
struct Marks {
    explicit Marks(const Punctuation& p)
        : closingQuote(p.closingQuote), closing(p.closing), startsClosing(p.startsClosing), sentenceEnd(p.sentenceEnd)
    {
    }
    Affixes closingQuote;
    Affixes closing;
    Affixes startsClosing;
    Affixes sentenceEnd;
};

// The dictionary's answers by the key of the piece asked, as the file's words are kept: a flat
// table at most half full. Only the number of answers is bounded: when it is reached the table
// starts again.
class Answers {
public:
    explicit Answers(std::size_t limit) : limit_(limit) {}

    // 1 or 0; -1 when the piece was not asked yet.
    int find(std::uint64_t key) const
    {
        if (slots_.empty())
            return -1;
        const std::uint64_t tag = tagOf(key);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = slotOf(key) & mask; slots_[at] != 0; at = (at + 1) & mask)
            if ((slots_[at] & ~std::uint64_t(1)) == tag)
                return int(slots_[at] & 1);
        return -1;
    }

    void add(std::uint64_t key, bool known)
    {
        if (used_ >= limit_) {
            std::fill(slots_.begin(), slots_.end(), 0);
            used_ = 0;
        }
        if ((used_ + 1) * 2 > slots_.size())
            grow();
        const std::size_t mask = slots_.size() - 1;
        std::size_t at = slotOf(key) & mask;
        while (slots_[at] != 0)
            at = (at + 1) & mask;
        slots_[at] = tagOf(key) | std::uint64_t(known);
        ++used_;
    }

private:
    // The answer takes the lowest bit; the next one, always set, keeps a slot from reading empty.
    static std::uint64_t tagOf(std::uint64_t key) { return (key & ~std::uint64_t(3)) | 2; }
    static std::size_t slotOf(std::uint64_t key) { return std::size_t(key >> 2); }

    void grow()
    {
        std::vector<std::uint64_t> old(std::max<std::size_t>(slots_.size() * 2, 1 << 10), 0);
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (const std::uint64_t entry : old) {
            if (entry == 0)
                continue;
            std::size_t at = slotOf(entry) & mask;
            while (slots_[at] != 0)
                at = (at + 1) & mask;
            slots_[at] = entry;
        }
    }

    std::vector<std::uint64_t> slots_;
    std::size_t used_ = 0;
    std::size_t limit_;
};

// A result written into room the caller sized, with the few string calls the joining makes.
class BufferOut {
public:
    explicit BufferOut(char* data) : data_(data) {}
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    char back() const { return data_[size_ - 1]; }
    void pop_back() { --size_; }
    char& operator[](std::size_t i) { return data_[i]; }
    void resize(std::size_t n) { size_ = n; }  // never longer
    void append(std::string_view s)
    {
        std::memcpy(data_ + size_, s.data(), s.size());
        size_ += s.size();
    }
    void append(std::size_t n, char c)
    {
        std::memset(data_ + size_, c, n);
        size_ += n;
    }
    BufferOut& operator+=(std::string_view s)
    {
        append(s);
        return *this;
    }
    BufferOut& operator+=(char c)
    {
        data_[size_++] = c;
        return *this;
    }
    operator std::string_view() const { return {data_, size_}; }

private:
    char* data_;
    std::size_t size_ = 0;
};

class Joiner;

// The word-level evidence, answered from the file's words and the dictionary. Each piece is
// hashed once: the file's tables and the dictionary's answers share its key.
class CutWords final : public WordEvidence {
public:
    explicit CutWords(Joiner& joiner) : joiner_(joiner) {}

protected:
    bool whole(Piece piece) override;
    bool stem() override;
    bool knows(Piece piece) override;
    std::pair<std::uint32_t, std::uint32_t> pairs() override;

private:
    std::uint64_t key(Piece piece);
    const PieceKey& leftKey();

    Joiner& joiner_;
    std::optional<PieceKey> leftKey_;
    std::array<std::uint64_t, 3> keys_{};  // by piece; 0 until keyed
};

class Joiner {
public:
    Joiner(std::string_view body, const Options& options, Encoding encoding, const WrapStyle& style,
           const Dictionary* dictionary, const std::function<void(const ExplainedBreak&)>* explain, const Tuning& tuning)
        : body_(body), o_(options), enc_(encoding), st_(style), t_(tuning), dict_(dictionary), explain_(explain),
          marks_(punctuation(encoding)), ends_(effectiveLineEnd(options)), lineStart_(options.lineStart),
          questionsLeft_(t_.dictionaryQuestions + body.size() / t_.bytesPerQuestion)
    {
    }

    // Into a std::string reserved for joinedCapacity(), or a BufferOut with that room.
    template <typename Out>
    void run(Out& out, const ProgressFn& progress)
    {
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
                doubledBlanks_ = false;
                dialogue_ = lineStart_.startOf(line.content());
                quotes_ = {};
                appendLine(out, line, false, true);
            } else {
                joinTo(out, join);
                appendLine(out, line, join == Join::Glue, false);
            }
            if (tracksQuotes_)
                trackQuotes(line.content());
            prev = line;
            havePrev = true;
        }
        if (havePrev)
            finishParagraph(out, paragraphStart);
        if (progress)
            for (; counter < total; progress(++counter, total)) {}
    }

    std::pair<std::uint32_t, std::uint32_t> pairs(std::string_view left, std::string_view right)
    {
        const FileWords::Pair p = fileWords().pairCounts(charCode(left, lastCharStart(left, enc_), enc_),
                                                         charCode(right, 0, enc_));
        return {p.inside, p.across};
    }

    // The dictionary's answer for left + right, its key given by `key()`. Each question costs
    // microseconds: a file gets a number of them in proportion to its size, and longer pieces
    // than any word are never asked.
    template <typename KeyOf>
    bool knows(std::string_view left, std::string_view right, KeyOf key)
    {
        // A dictionary that knows hardly any of the file's pieces is not asked, nor its
        // answers looked up.
        const bool gaveUp = asked_ >= t_.trialQuestions && known_ * t_.trialKnownShare < asked_;
        if (!dict_ || gaveUp || left.size() + right.size() == 0 || left.size() + right.size() > t_.longestWordBytes)
            return false;
        const std::uint64_t k = key();
        if (const int kept = answers_.find(k); kept >= 0)
            return kept == 1;
        if (questionsLeft_ == 0)
            return false;
        --questionsLeft_;
        wordKey_.assign(left);
        wordKey_.append(right);
        const bool known = dict_->isWord(wordKey_, enc_);
        ++asked_;
        known_ += known;
        answers_.add(k, known);
        return known;
    }

    const FileWords& fileWords()
    {
        if (!vocabularyBuilt_) {
            vocabularyBuilt_ = true;
            fileWords_.build(body_, enc_, t_.vocabularyBytes, t_.pairBytes,
                             [this](std::string_view line) { return isFullLine(len(line), st_.width); });
        }
        return fileWords_;
    }

    Encoding encoding() const { return enc_; }

private:
    std::size_t len(std::string_view s) const { return lines::length(s, st_.unit, enc_); }

    // Each line is measured as the one after a break and again as the one before the next.
    std::size_t lineLen(std::string_view s) const
    {
        if (s.data() != measured_.data() || s.size() != measured_.size()) {
            measured_ = s;
            measuredLen_ = len(s);
        }
        return measuredLen_;
    }

    // A line starts with ASCII or a Hangul syllable nearly always: those lengths need no count.
    std::size_t firstCharLen(std::string_view t) const
    {
        const auto* p = reinterpret_cast<const unsigned char*>(t.data());
        if (p[0] < 0x80)
            return 1;
        if (enc_ == Encoding::Utf8 ? isUtf8SyllableAt(p, t.size()) : isCp949SyllableAt(p, t.size()))
            return st_.unit == WidthUnit::Chars ? 1 : 2;
        return len(t.substr(0, charLength(t, 0, enc_)));
    }

    // Only whether the word fits the width matters: a word of a whole unspaced line is
    // measured no further than a character (at most 4 bytes, at least one unit) past it.
    std::size_t wordLen(std::string_view word) const
    {
        return len(word.substr(0, std::min(word.size(), 4 * (st_.width + 1))));
    }

    BreakEvidence evidence(const Line& a, const Line& b, std::size_t blanks) const
    {
        BreakEvidence e;
        // A word wrap may keep its blank past the width; a cut counts every byte.
        const bool words = st_.kind == WrapKind::Words;
        const std::string_view ca = a.text.substr(0, a.text.size() - a.trailBytes);
        const std::string_view cb = b.text.substr(0, b.text.size() - b.trailBytes);
        const std::string_view first = b.content();
        e.lengthBefore = lineLen(words ? ca : a.text);
        e.lengthAfter = lineLen(words ? cb : b.text);
        // Asked only of a line longer than the width.
        const std::size_t over = st_.width + st_.band;
        e.oneWordBefore = e.lengthBefore > over && a.content().find(' ') == std::string_view::npos;
        e.oneWordAfter = e.lengthAfter > over && first.find(' ') == std::string_view::npos;
        e.nextChar = firstCharLen(b.text);
        if (words)
            e.nextWord = wordLen(first.substr(0, std::min(first.find(' '), first.size())));
        e.blankLines = blanks;
        e.indentAfter = b.leadBlanks;
        e.oneAsciiBlankAfter = b.leadBytes == 1 && b.text[0] == ' ';
        e.blankBefore = a.trailBytes > 0;
        e.blankAfter = b.leadBytes > 0;
        e.endsMark = ends_.endOf(ca);
        e.opensMark = lineStart_.startOf(first);
        e.endsSentence = marks_.sentenceEnd.endOf(ca);
        e.endsClosingQuote = marks_.closingQuote.endOf(ca);
        e.endsComma = ca.ends_with(',');
        e.startsClosing = marks_.startsClosing.startOf(b.text);
        e.dialogue = dialogue_;
        e.quotationOpen = quotes_.straightOpen || quotes_.depth > 0;
        e.structureBefore = !isFullLine(e.lengthBefore, st_.width) && structural(a.content());
        e.structureAfter = !isFullLine(e.lengthAfter, st_.width) && structural(b.content());
        return e;
    }

    Join decide(const Line& a, const Line& b, std::size_t blanks, std::size_t number)
    {
        const BreakEvidence e = evidence(a, b, blanks);
        BreakDecision d = lineRules_.decide(e);
        if (d.rule != RuleId::WordLevel) {
            if (explain_)
                (*explain_)({number, a.text, b.text, e, d, nullptr});
            return d.join;
        }
        CutWords w(*this);
        wordEvidence(a.text, b.text, w);
        d = decideWords(w, t_);
        if (explain_)
            (*explain_)({number, a.text, b.text, e, d, &w});
        return d.join;
    }

    // The pieces on either side of a cut that dropped the blank it fell on.
    void wordEvidence(std::string_view a, std::string_view b, WordEvidence& w) const
    {
        // The left piece starts where the file's words do, past the quotes that open dialogue;
        // a token of quotes alone stays whole.
        const std::size_t blank = a.rfind(' ');
        const std::string_view leftToken = a.substr(blank == std::string_view::npos ? 0 : blank + 1);
        const std::size_t wordFrom = wordStart(leftToken, enc_);
        w.left = wordFrom < leftToken.size() ? leftToken.substr(wordFrom) : leftToken;
        w.rightToken = b.substr(0, std::min(b.find(' '), b.size()));
        w.right = leadingWord(w.rightToken, enc_);
        // Quotes are counted only where one stands at the cut: no rule asks otherwise.
        const auto atCut = [&](char q) { return (a.ends_with(q) || w.rightToken.starts_with(q)) && oddCount(a, q); };
        w.openStraightQuote = atCut('"');
        w.openBackquote = atCut('`');
        // A straight quote opens where the line leaves one open, and after a blank: a quotation
        // that opened lines before closes at a word. Backquotes ("``", ":mod:`") pair within lines.
        w.leftEndsOpening = a.ends_with('(') || a.ends_with('[') || a.ends_with('{')
                            || (a.ends_with('"') && w.openStraightQuote && (a.size() == 1 || a[a.size() - 2] == ' '))
                            || (a.ends_with('`') && w.openBackquote);
        w.rightIsWord = isWordChar(w.rightToken, enc_);
        w.leftEndsWord = isWordChar(w.left.substr(lastCharStart(w.left, enc_)), enc_);
        w.leftEndsClosing = !w.leftEndsWord && marks_.closing.endOf(w.left);
        w.rightClosing = marks_.startsClosing.startOf(w.rightToken);
        w.encoding = enc_;
    }

    // The heading evidence: what the line alone looks like. A heading is a few words, so a
    // longer line is never looked at.
    bool structural(std::string_view content) const
    {
        if (content.empty() || content.size() > 4 * kHeadingMaxChars)
            return false;
        // A short line is looked at as the one after a break and again as the one before the next.
        if (content.data() == lookedAt_.data() && content.size() == lookedAt_.size())
            return lookedAtStructural_;
        lookedAt_ = content;
        lookedAtStructural_ = lineIsStructural(content);
        return lookedAtStructural_;
    }

    bool lineIsStructural(std::string_view content) const
    {
        // A Markdown heading: one to six "#" and a blank.
        const std::size_t hashes = std::min(content.find_first_not_of('#'), content.size());
        if (hashes >= 1 && hashes <= 6 && hashes < content.size() && content[hashes] == ' ')
            return true;
        const LineShape shape = lookOfLine(content, enc_).shape;
        return shape != LineShape::Prose && shape != LineShape::Blank;
    }

    // The double quotes of a paragraph so far: straight ones open and close in turn, curly
    // ones and corner brackets nest. Single quotes are apostrophes too often to count.
    void trackQuotes(std::string_view s)
    {
        const auto open = [this](bool opens) {
            if (opens)
                ++quotes_.depth;
            else if (quotes_.depth > 0)
                --quotes_.depth;
        };
        for (std::size_t i = 0; i < s.size();) {
            const auto b = static_cast<unsigned char>(s[i]);
            if (b < 0x80) {
                quotes_.straightOpen ^= b == '"';
                ++i;
                continue;
            }
            const std::size_t n = charLength(s, i, enc_);
            if (enc_ == Encoding::Utf8 && n == 3 && b >= 0xE2 && b <= 0xE3 && static_cast<unsigned char>(s[i + 1]) == 0x80) {
                // U+201C and U+201D; U+300C to U+300F, the corner brackets.
                const auto t = static_cast<unsigned char>(s[i + 2]);
                if (b == 0xE2 && (t == 0x9C || t == 0x9D))
                    open(t == 0x9C);
                else if (b == 0xE3 && t >= 0x8C && t <= 0x8F)
                    open(t % 2 == 0);
            } else if (enc_ != Encoding::Utf8 && n == 2 && b == 0xA1) {
                // A1B0 and A1B1; A1B8 to A1BB.
                const auto t = static_cast<unsigned char>(s[i + 1]);
                if (t == 0xB0 || t == 0xB1 || (t >= 0xB8 && t <= 0xBB))
                    open(t % 2 == 0);
            }
            i += n;
        }
    }

    // Blanks as the rules leave them inside a line: runs halved (twice with mergeBlanks).
    template <typename Out>
    void appendLine(Out& out, const Line& line, bool glued, bool first)
    {
        std::string_view t = line.text;
        if (!first && !glued)
            t = t.substr(line.leadBytes);
        // A glued line's blank after the blank the line before ends with.
        if (!t.empty() && t.front() == ' ' && !out.empty() && out.back() == ' ')
            doubledBlanks_ = true;
        const int halvings = o_.mergeBlanks ? 2 : 1;
        std::size_t i = 0;
        while (i < t.size()) {
            const std::size_t sp = scan::findTwoSpaces(t, i);
            if (sp == std::string_view::npos) {
                out.append(t.substr(i));
                break;
            }
            out.append(t.substr(i, sp - i));
            const std::size_t end = std::min(t.find_first_not_of(' ', sp), t.size());
            std::size_t run = end - sp;
            for (int h = 0; h < halvings; ++h)
                run = (run + 1) / 2;
            doubledBlanks_ = doubledBlanks_ || run >= 2;
            out.append(run, ' ');
            i = end;
        }
    }

    // What goes between a line and the next one of its paragraph.
    template <typename Out>
    void joinTo(Out& out, Join join) const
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

    template <typename Out>
    void finishParagraph(Out& out, std::size_t start)
    {
        if (o_.removeTrailingBlanks && out.size() > start && out.back() == ' ')
            out.pop_back();
        if (!o_.removeIndent)
            return;
        // As the rules do it: pairs of blanks go, or a blank after a middle dot. Up to the first
        // of them nothing moves; a paragraph whose lines made no two blanks in a row is done.
        // Read through a view, written in place behind it: the bytes never move.
        const std::string_view v = out;
        const std::size_t first = !o_.markJoins ? (doubledBlanks_ ? scan::findTwoSpaces(v, start) : std::string::npos)
                                  : o_.middleDot.size() == 2 ? v.find(o_.middleDot + ' ', start)
                                                             : std::string::npos;
        if (first == std::string::npos)
            return;
        std::size_t w = first;
        for (std::size_t r = first; r < v.size();) {
            if (!o_.markJoins && v[r] == ' ' && r + 1 < v.size() && v[r + 1] == ' ') {
                r += 2;
                continue;
            }
            if (o_.markJoins && v.compare(r, 2, o_.middleDot) == 0 && r + 2 < v.size()
                && v[r + 2] == ' ') {
                out[w++] = v[r];
                out[w++] = v[r + 1];
                r += 3;
                continue;
            }
            out[w++] = v[r++];
        }
        out.resize(w);
    }

    std::string_view body_;
    mutable std::string_view measured_;  // the line lineLen measured last, in body_
    mutable std::size_t measuredLen_ = 0;
    mutable std::string_view lookedAt_;  // the line structural looked at last, in body_
    mutable bool lookedAtStructural_ = false;
    const Options& o_;
    Encoding enc_;
    WrapStyle st_;
    const Tuning& t_;
    const Dictionary* dict_;
    const std::function<void(const ExplainedBreak&)>* explain_;
    LineRules lineRules_{st_};
    Marks marks_;
    Affixes ends_;
    Affixes lineStart_;
    std::string wordKey_;
    std::size_t questionsLeft_;
    std::size_t asked_ = 0;
    std::size_t known_ = 0;
    Answers answers_{t_.cacheEntries};
    bool dialogue_ = false;  // the paragraph being joined opened with a quote
    bool doubledBlanks_ = false;  // its lines may have left two blanks in a row
    struct Quotes {
        bool straightOpen = false;
        std::size_t depth = 0;
    } quotes_;  // of the paragraph being joined
    // Only a flush word wrap asks whether a quotation is open.
    bool tracksQuotes_ = st_.kind == WrapKind::Words && !st_.indents && !st_.blankLineParagraphs && !st_.doubleSpaced;
    FileWords fileWords_;
    bool vocabularyBuilt_ = false;
};

const PieceKey& CutWords::leftKey()
{
    if (!leftKey_)
        leftKey_ = PieceKey().then(left);
    return *leftKey_;
}

std::uint64_t CutWords::key(Piece piece)
{
    std::uint64_t& k = keys_[std::size_t(piece)];
    if (k == 0)
        k = piece == Piece::Right  ? PieceKey().then(right).value()
            : piece == Piece::Left ? leftKey().value()
                                   : leftKey().then(right).value();
    return k;
}

bool CutWords::whole(Piece piece)
{
    return joiner_.fileWords().occursWhole(key(piece));
}

bool CutWords::stem()
{
    return joiner_.fileWords().stemOccurs(leftKey().then(right.substr(0, charLength(right, 0, joiner_.encoding()))).value());
}

bool CutWords::knows(Piece piece)
{
    const std::string_view first = piece == Piece::Right ? right : left;
    const std::string_view second = piece == Piece::Joined ? right : std::string_view{};
    return joiner_.knows(first, second, [&] { return key(piece); });
}

std::pair<std::uint32_t, std::uint32_t> CutWords::pairs()
{
    return joiner_.pairs(left, right);
}

// The most the joining writes: each line's bytes or fewer, and in place of each CR LF a
// paragraph's break, a blank or the middle dot.
std::size_t joinedCapacity(std::string_view body, const Options& options)
{
    return body.size() + scan::countBreaks(body) * (std::max<std::size_t>(4, options.middleDot.size()) - 2);
}

// The wrap style, told to `explain` too.
WrapStyle styleOf(std::string_view body, Encoding encoding, const Tuning& tuning, Explanation* explain)
{
    WrapEstimate estimate = estimateWrapStyle(body, encoding, tuning);
    if (explain) {
        explain->encoding = encoding;
        explain->style = estimate.style;
        explain->figures = std::move(estimate.figures);
    }
    return estimate.style;
}

const std::function<void(const ExplainedBreak&)>* onBreak(Explanation* explain)
{
    return explain && explain->onBreak ? &explain->onBreak : nullptr;
}

}  // namespace

Conversion convertSmart(std::string_view body, const Options& options, Encoding encoding,
                        const Dictionary* dictionary, const Tuning& tuning, const ProgressFn& progress,
                        Explanation* explain)
{
    const WrapStyle style = styleOf(body, encoding, tuning, explain);
    if (style.kind == WrapKind::None)
        return convertKeepingVt(body, options, progress);
    Conversion c;
    c.refusal = check(body);
    if (c.ok()) {
        // Room for the longest result up front: only the pages written are touched.
        c.result.reserve(joinedCapacity(body, options));
        Joiner(body, options, encoding, style, dictionary, onBreak(explain), tuning).run(c.result, progress);
    }
    return c;
}

std::size_t smartResultCapacity(std::string_view body, const Options& options)
{
    return std::max(resultCapacity(body, options), joinedCapacity(body, options));
}

Written convertSmartInto(std::string_view body, const Options& options, Encoding encoding,
                         const Dictionary* dictionary, const Tuning& tuning, char* out, const ProgressFn& progress,
                         Explanation* explain)
{
    const WrapStyle style = styleOf(body, encoding, tuning, explain);
    if (style.kind == WrapKind::None)
        return convertKeepingVtInto(body, options, out, progress);
    Written w;
    w.refusal = check(body);
    if (w.ok()) {
        BufferOut buffer(out);
        Joiner(body, options, encoding, style, dictionary, onBreak(explain), tuning).run(buffer, progress);
        w.size = buffer.size();
    }
    return w;
}

}  // namespace quill
