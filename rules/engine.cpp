// The fast engine. Every pass of the reference is a small state machine that turns its input
// byte stream into exactly the stream its replace-all would produce; the machines are chained,
// so each source byte is read once and the result is written once, into one buffer sized up
// front. Runs of plain text, where no machine can change anything, are copied in one go.
//
// Character sets it cannot stand for go to the pass-by-pass engine instead: a set with a
// character longer than eight bytes, or with one that holds an LF or VT byte (see CharTest).
//
// The passes mark a paragraph with the VT byte, so a VT in the source reads as one. Past the
// line tests the stages carry symbols wider than a byte, the mark one of its own: a source VT
// can then also pass as the character it is.
#include "rules/rules.h"
#include "rules/reference.h"
#include "text/scan.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

namespace quill {
namespace {

using scan::kCr;
using scan::kLf;
using scan::kMark;
using scan::kSp;

// A set of line-end or line-start characters as one lookup per line break. Holds only
// characters without LF or VT: then a character can match only inside one line, and the
// order of the set's replace-alls cannot matter. Up to eight bytes, so that the bytes before
// a break fit one word.
class CharTest {
public:
    static constexpr std::size_t kMaxLen = 8;

    // False when the set has a character this test cannot stand for.
    bool build(const CharSet& set)
    {
        for (const std::string& c : set) {
            if (c.size() > kMaxLen || c.find_first_of("\n\x0b") != std::string::npos)
                return false;
            const auto* b = reinterpret_cast<const unsigned char*>(c.data());
            if (c.empty())
                all_ = true;
            else if (c.size() == 1)
                one_[b[0]] = true;
            else if (c.size() == 2)
                setTwo(key(b[0], b[1]));
            else
                long_.push_back(c);
            maxLen_ = std::max(maxLen_, c.size());
        }
        return true;
    }

    bool matchesAll() const { return all_; }
    std::size_t maxLen() const { return maxLen_; }

    // The last `len` bytes before a line break, the newest in the low byte of `hist`.
    bool endsWith(std::uint64_t hist, std::size_t len) const
    {
        if (all_)
            return true;
        if (len >= 1 && one_[hist & 0xFF])
            return true;
        if (len >= 2 && two(hist & 0xFFFF))
            return true;
        for (const std::string& c : long_) {
            if (c.size() > len)
                continue;
            std::uint64_t v = 0;
            for (unsigned char b : c)
                v = (v << 8) | b;
            const std::uint64_t mask = c.size() == 8 ? ~0ULL : (1ULL << (8 * c.size())) - 1;
            if ((hist & mask) == v)
                return true;
        }
        return false;
    }

    // The first `len` bytes after a line break; the line ends after them.
    bool startsWith(const unsigned char* look, std::size_t len) const
    {
        if (all_)
            return true;
        if (len >= 1 && one_[look[0]])
            return true;
        if (len >= 2 && two(key(look[0], look[1])))
            return true;
        for (const std::string& c : long_)
            if (c.size() <= len && std::memcmp(c.data(), look, c.size()) == 0)
                return true;
        return false;
    }

private:
    static unsigned key(unsigned char first, unsigned char second) { return (first << 8) | second; }
    void setTwo(unsigned k) { two_[k >> 6] |= 1ULL << (k & 63); }
    bool two(std::uint64_t k) const { return (two_[k >> 6] >> (k & 63)) & 1; }

    bool all_ = false;
    std::size_t maxLen_ = 0;
    std::array<bool, 256> one_{};
    std::array<std::uint64_t, 1024> two_{};
    std::vector<std::string> long_;
};

// What the stages after the line tests carry: a byte, or the paragraph mark.
using Sym = unsigned;
constexpr Sym kMarkSym = 0x100;

// The passes as one chain. Each stage takes one byte of its pass's input and hands the bytes
// of its output to the next stage, holding back only what it cannot decide yet.
class Chain {
public:
    Chain(const Options& o, const CharTest& ends, const CharTest& starts, char* out, bool keepVt)
        : ends_(ends), starts_(starts), out_(out), vt_(keepVt ? kMark : kMarkSym), trailing_(o.removeTrailingBlanks),
          mergeBlanks_(o.mergeBlanks), mergeDouble_(o.mergeDoubleBreaks),
          markJoins_(o.markJoins), doubleBreaks_(o.doubleBreaks),
          indent_(!o.removeIndent ? Indent::Keep : o.markJoins ? Indent::AfterDot : Indent::Pairs),
          dot1_(static_cast<unsigned char>(o.middleDot.at(0))),
          dot2_(static_cast<unsigned char>(o.middleDot.at(1))), dotKey_((dot1_ << 8) | dot2_)
    {
    }

    // True when single spaces between plain bytes stay as they are in every pass.
    bool singleSpacesInert() const { return indent_ != Indent::AfterDot; }

    void put(unsigned char b) { pass1(b); }

    // Only when the stages hold nothing: the last byte put was plain and no break waits.
    void putPlain(const unsigned char* p, std::size_t n)
    {
        // The line-end test never looks further back than its longest character.
        const std::size_t k = std::min(n, ends_.maxLen());
        for (std::size_t i = n - k; i < n; ++i)
            hist_ = (hist_ << 8) | p[i];
        histLen_ = std::min(histLen_ + k, CharTest::kMaxLen);
        for (std::size_t i = n > 2 ? n - 2 : 0; i < n; ++i)
            dotHist_ = (dotHist_ << 8) | p[i];
        std::memcpy(out_, p, n);
        out_ += n;
    }

    // One line break between plain text, with any spaces around it: the whole chain's work
    // done at once. Returns the bytes taken, 0 when the case does not apply.
    std::size_t putPlainBreak(const unsigned char* p, const unsigned char* end,
                              const scan::ByteClasses& cls)
    {
        const unsigned char* q = p;
        while (q < end && *q == kSp)
            ++q;
        const auto before = static_cast<std::size_t>(q - p);
        if (end - q < 2 || q[0] != kCr || q[1] != kLf)
            return 0;
        q += 2;
        const unsigned char* const next = q;
        while (q < end && *q == kSp)
            ++q;
        const auto after = static_cast<std::size_t>(q - next);
        const std::size_t look = std::max<std::size_t>(starts_.maxLen(), 1);
        if (static_cast<std::size_t>(end - q) < look)
            return 0;
        for (std::size_t i = 0; i < look; ++i)
            if (cls[q[i]] != 0)
                return 0;

        // The spaces on either side as the line tests see them.
        const auto halve = [](std::size_t n) { return (n + 1) / 2; };
        std::size_t left = trailing_ && before > 0 ? before - 1 : before;
        std::size_t right = after;
        if (mergeBlanks_) {
            left = halve(left);
            right = halve(right);
        }
        pushSpaces(left);
        bool paragraph = ends_.endsWith(hist_, histLen_);
        if (!paragraph) {
            std::array<unsigned char, CharTest::kMaxLen> start{};
            const std::size_t n = std::min(right, starts_.maxLen());
            std::fill_n(start.begin(), n, kSp);
            std::copy_n(q, starts_.maxLen() - n, start.begin() + n);
            paragraph = starts_.startsWith(start.data(), starts_.maxLen());
        }
        hist_ = 0;
        histLen_ = 0;
        pushSpaces(right);

        left = halve(left);
        right = halve(right);
        // The break as the joining pass leaves it: a mark, the middle dot (named by its
        // second byte) or a space.
        const Sym join = paragraph ? kMarkSym : markJoins_ ? dot2_ : kSp;
        std::size_t keptLeft = left;
        std::size_t keptRight = right;
        if (indent_ == Indent::Pairs && join == kSp) {
            keptLeft = (left + 1 + right) % 2;
            keptRight = 0;
        } else if (indent_ == Indent::Pairs) {
            keptLeft %= 2;
            keptRight %= 2;
        } else if (indent_ == Indent::AfterDot) {
            if (left > 0 && (dotHist_ & 0xFFFF) == dotKey_)
                --keptLeft;
            if (join == dot2_ && right > 0)
                --keptRight;
        }
        writeSpaces(keptLeft);
        if (join == dot2_)
            pass11(dot1_);
        if (join != kSp || indent_ != Indent::Pairs)
            pass11(join);
        writeSpaces(keptRight);
        // What the indent pass saw last, for the next space.
        dotHist_ = join == dot2_ ? dotKey_ : byteOf(join);
        if (right > 0)
            dotHist_ = right > 1 ? 0x2020 : (dotHist_ << 8) | kSp;
        putPlain(q, look);
        return static_cast<std::size_t>(q + look - p);
    }

    bool holding() const { return holding_; }

    void finish()
    {
        if (heldCr_) {
            heldCr_ = false;
            pass2(kCr);
        }
        if (heldSp_) {
            heldSp_ = false;
            pass3(kSp);
        }
        if (holding_)
            release();
        flushLfRun();
        if (odd10_) {
            odd10_ = false;
            pass11(kSp);
        }
    }

    char* end() const { return out_; }
    void setOutput(char* out) { out_ = out; }

private:
    enum class Indent { Keep, Pairs, AfterDot };

    // One `dropped` byte right before a line feed goes: it is held until the next byte shows.
    template <void (Chain::*Next)(unsigned char)>
    void dropBeforeLf(bool& held, unsigned char dropped, unsigned char b)
    {
        if (held) {
            held = false;
            if (b == kLf) {
                (this->*Next)(kLf);
                return;
            }
            (this->*Next)(dropped);
        }
        if (b == dropped)
            held = true;
        else
            (this->*Next)(b);
    }

    // Whether a byte is kept where every odd one of a run is: `odd` follows the run.
    static bool keepsOdd(bool& odd, bool inRun)
    {
        odd = inRun && !odd;
        return odd || !inRun;
    }

    // CR LF to LF.
    void pass1(unsigned char b) { dropBeforeLf<&Chain::pass2>(heldCr_, kCr, b); }

    // One space before a line break goes.
    void pass2(unsigned char b)
    {
        if (trailing_)
            dropBeforeLf<&Chain::pass3>(heldSp_, kSp, b);
        else
            pass3(b);
    }

    // Two spaces to one: every odd space of a run is kept.
    void pass3(unsigned char b)
    {
        if (keepsOdd(odd3_, mergeBlanks_ && b == kSp))
            pass45(b);
    }

    // A line break after a line-end character or before a line-start character becomes the
    // paragraph mark. The break waits until the start of the next line is known.
    void pass45(unsigned char b)
    {
        if (holding_) {
            if (b == kLf) {
                release();
                lineBreak();
                return;
            }
            look_[lookLen_++] = b;
            pushHist(b);
            if (lookLen_ == starts_.maxLen())
                release();
            return;
        }
        if (b == kLf) {
            lineBreak();
            return;
        }
        pushHist(b);
        pass6(sym(b));
    }

    // A source byte as the later stages take it.
    Sym sym(unsigned char b) const { return b == kMark ? vt_ : b; }
    // And back: the mark stands for its VT byte where bytes are compared.
    static unsigned char byteOf(Sym s) { return s == kMarkSym ? kMark : static_cast<unsigned char>(s); }

    void lineBreak()
    {
        const bool end = ends_.endsWith(hist_, histLen_);
        hist_ = 0;
        histLen_ = 0;
        if (end || starts_.matchesAll())
            pass6(kMarkSym);
        else if (starts_.maxLen() == 0)
            pass6(kLf);
        else {
            holding_ = true;
            lookLen_ = 0;
        }
    }

    void release()
    {
        holding_ = false;
        pass6(starts_.startsWith(look_.data(), lookLen_) ? kMarkSym : kLf);
        for (std::size_t i = 0; i < lookLen_; ++i)
            pass6(sym(look_[i]));
    }

    void pushSpaces(std::size_t n)
    {
        for (std::size_t i = 0; i < std::min(n, CharTest::kMaxLen); ++i)
            hist_ = (hist_ << 8) | kSp;
        histLen_ = std::min(histLen_ + n, CharTest::kMaxLen);
    }

    void writeSpaces(std::size_t n)
    {
        std::memset(out_, kSp, n);
        out_ += n;
    }

    void pushHist(unsigned char b)
    {
        hist_ = (hist_ << 8) | b;
        histLen_ = std::min(histLen_ + 1, CharTest::kMaxLen);
    }

    // Three line breaks to a paragraph mark, left to right within each run.
    void pass6(Sym b)
    {
        if (b == kLf) {
            if (++lfRun_ == 3) {
                lfRun_ = 0;
                pass7(kMarkSym);
            }
            return;
        }
        flushLfRun();
        pass7(b);
    }

    void flushLfRun()
    {
        for (; lfRun_ > 0; --lfRun_)
            pass7(kLf);
    }

    // Two line breaks to one, then two marks to one: every odd one of a run is kept.
    void pass7(Sym b)
    {
        // A dropped line break leaves the run of marks as it was.
        if (mergeDouble_ && (!keepsOdd(odd7Lf_, b == kLf) || !keepsOdd(odd7Mark_, b == kMarkSym)))
            return;
        pass8(b);
    }

    // Two spaces to one, again.
    void pass8(Sym b)
    {
        if (keepsOdd(odd8_, b == kSp))
            pass9(b);
    }

    // The remaining line breaks join lines.
    void pass9(Sym b)
    {
        if (b != kLf) {
            pass10(b);
        } else if (markJoins_) {
            pass10(dot1_);
            pass10(dot2_);
        } else {
            pass10(kSp);
        }
    }

    // Indents: pairs of spaces vanish, or a space after a middle dot does.
    void pass10(Sym b)
    {
        switch (indent_) {
        case Indent::Keep:
            break;
        case Indent::Pairs:
            if (b == kSp) {
                odd10_ = !odd10_;
                return;
            }
            if (odd10_) {
                odd10_ = false;
                pass11(kSp);
            }
            break;
        case Indent::AfterDot: {
            const bool afterDot = (dotHist_ & 0xFFFF) == dotKey_;
            dotHist_ = (dotHist_ << 8) | byteOf(b);
            if (b == kSp && afterDot)
                return;
            break;
        }
        }
        pass11(b);
    }

    // Paragraph marks to one or two line breaks.
    void pass11(Sym b)
    {
        if (b != kMarkSym) {
            *out_++ = static_cast<char>(b);
            return;
        }
        std::memcpy(out_, "\r\n\r\n", doubleBreaks_ ? 4 : 2);
        out_ += doubleBreaks_ ? 4 : 2;
    }

    const CharTest& ends_;
    const CharTest& starts_;
    char* out_;
    const Sym vt_;  // a source VT: the mark, or itself
    const bool trailing_;
    const bool mergeBlanks_;
    const bool mergeDouble_;
    const bool markJoins_;
    const bool doubleBreaks_;
    const Indent indent_;
    const unsigned char dot1_;
    const unsigned char dot2_;
    const std::uint32_t dotKey_;

    bool heldCr_ = false;
    bool heldSp_ = false;
    bool odd3_ = false;
    bool holding_ = false;
    std::uint64_t hist_ = 0;
    std::size_t histLen_ = 0;
    std::array<unsigned char, CharTest::kMaxLen> look_{};
    std::size_t lookLen_ = 0;
    int lfRun_ = 0;
    bool odd7Lf_ = false;
    bool odd7Mark_ = false;
    bool odd8_ = false;
    bool odd10_ = false;
    std::uint32_t dotHist_ = 0;
};

constexpr std::size_t kBlock = 1 << 18;

// What the stages may still hold at a block edge, as output: a few bytes, each at most a
// paragraph mark's CR LF CR LF.
constexpr std::size_t kHeldBack = 4 * 32;

// The most output each block can make: no byte grows by more than a line break or mark
// turned into CR LF CR LF, or a line break into the two bytes of the middle dot; every other
// byte stays one byte or goes.
std::vector<std::size_t> blockBounds(std::string_view source, const Options& o)
{
    const std::size_t growth = std::max<std::size_t>(o.doubleBreaks ? 4 : 2, o.markJoins ? 2 : 1) - 1;
    std::vector<std::size_t> bounds;
    for (std::size_t at = 0; at < source.size(); at += kBlock) {
        const std::string_view block = source.substr(at, kBlock);
        bounds.push_back(block.size() + growth * scan::countBreaks(block));
    }
    return bounds;
}

// Runs the chain over the whole source. Before each block, `room(written, block)` makes room
// for that block's output after the `written` bytes and returns where it goes. Returns the
// result's length.
template <typename Room>
std::size_t run(std::string_view source, const Options& options, const CharTest& ends,
                const CharTest& starts, bool keepVt, const ProgressFn& progress, Room room)
{
    const int total = progressTotal(options);
    int counter = 0;
    auto pointsUpTo = [&](int due) {
        while (counter < due) {
            ++counter;
            if (progress)
                progress(counter, total);
        }
    };

    char* const first = room(0, 0);
    Chain chain(options, ends, starts, first, keepVt);
    const auto cls = scan::byteClasses(chain.singleSpacesInert());
    const auto* begin = reinterpret_cast<const unsigned char*>(source.data());
    const auto* const end = begin + source.size();
    bool plain = true;
    std::size_t block = 0;
    char* base = first;
    for (const unsigned char* p = begin; p < end; ++block) {
        const auto written = static_cast<std::size_t>(chain.end() - base);
        base = room(written, block);
        chain.setOutput(base + written);
        const unsigned char* blockEnd = end - p > static_cast<std::ptrdiff_t>(kBlock) ? p + kBlock : end;
        while (p < blockEnd) {
            if (plain) {
                const std::size_t n = scan::plainRun(p, blockEnd, cls);
                chain.putPlain(p, n);
                p += n;
                if (p == blockEnd)
                    break;
                if (const std::size_t k = chain.putPlainBreak(p, blockEnd, cls)) {
                    p += k;
                    continue;
                }
            }
            const unsigned char b = *p++;
            chain.put(b);
            plain = cls[b] == 0 && !chain.holding();
        }
        const auto done = static_cast<std::uint64_t>(p - begin);
        pointsUpTo(static_cast<int>(std::min<std::uint64_t>(done * total / source.size(), total - 1)));
    }
    chain.finish();
    pointsUpTo(total);
    return static_cast<std::size_t>(chain.end() - base);
}

std::size_t capacity(const std::vector<std::size_t>& bounds)
{
    return std::accumulate(bounds.begin(), bounds.end(), kHeldBack);
}

// False when either set has a character CharTest cannot stand for: the run then belongs to
// the pass-by-pass engine.
bool buildTests(const Options& options, CharTest& ends, CharTest& starts)
{
    return ends.build(effectiveLineEnd(options)) && starts.build(options.lineStart);
}

}  // namespace

std::size_t resultCapacity(std::string_view source, const Options& options)
{
    return capacity(blockBounds(source, options));
}

namespace {

// The pass-by-pass engine with the source's VT bytes read as a character: each stands in for
// a byte the text, the sets and the passes' own bytes never hold, and is put back after.
Conversion referenceKeepingVt(std::string_view source, const Options& options, const ProgressFn& progress)
{
    std::array<bool, 256> used{};
    for (const unsigned char b : source)
        used[b] = true;
    for (const CharSet* set : {&options.lineEnd, &options.lineStart})
        for (const std::string& c : *set)
            for (const unsigned char b : c)
                used[b] = true;
    for (const unsigned char b : options.middleDot + "\r\n\x0b 0123456789")
        used[b] = true;
    const auto free = std::find(used.begin() + 1, used.end(), false);
    // A text that holds every byte there is keeps the rules' reading.
    if (free == used.end())
        return reference::convert(source, options, progress);
    const char stand = static_cast<char>(free - used.begin());
    const auto swap = [](std::string& s, char from, char to) { std::replace(s.begin(), s.end(), from, to); };
    std::string text(source);
    swap(text, '\x0b', stand);
    Options o = options;
    for (CharSet* set : {&o.lineEnd, &o.lineStart})
        for (std::string& c : *set)
            swap(c, '\x0b', stand);
    Conversion c = reference::convert(text, o, progress);
    swap(c.result, stand, '\x0b');
    return c;
}

// How a conversion goes: refused, by the reference for options the chain cannot take, or by
// the chain with the tests built for it.
struct Route {
    Refusal refusal = Refusal::None;
    bool byReference = false;
    CharTest ends;
    CharTest starts;
};

Route route(std::string_view source, const Options& options)
{
    Route r;
    r.refusal = check(source);
    r.byReference = r.refusal == Refusal::None && !buildTests(options, r.ends, r.starts);
    return r;
}

Conversion byReference(std::string_view source, const Options& options, const ProgressFn& progress, bool keepVt)
{
    return keepVt ? referenceKeepingVt(source, options, progress) : reference::convert(source, options, progress);
}

Conversion convertWith(std::string_view source, const Options& options, const ProgressFn& progress, bool keepVt)
{
    const Route r = route(source, options);
    if (r.refusal != Refusal::None)
        return {r.refusal, {}};
    if (r.byReference)
        return byReference(source, options, progress, keepVt);

    // Address space for the whole result, but pages are touched only block by block, just
    // before they are written: a result far smaller than its bound costs no more memory.
    const std::vector<std::size_t> bounds = blockBounds(source, options);
    std::string result;
    result.reserve(capacity(bounds));
    const std::size_t size = run(source, options, r.ends, r.starts, keepVt, progress,
                                 [&](std::size_t written, std::size_t block) {
                                     result.resize(written + bounds[block] + kHeldBack);
                                     return result.data();
                                 });
    result.resize(size);
    return {Refusal::None, std::move(result)};
}

}  // namespace

Conversion convert(std::string_view source, const Options& options, const ProgressFn& progress)
{
    return convertWith(source, options, progress, false);
}

Conversion convertKeepingVt(std::string_view source, const Options& options, const ProgressFn& progress)
{
    return convertWith(source, options, progress, true);
}

namespace {

Written convertIntoWith(std::string_view source, const Options& options, char* out,
                        const ProgressFn& progress, bool keepVt)
{
    const Route r = route(source, options);
    Written w;
    w.refusal = r.refusal;
    if (r.refusal != Refusal::None)
        return w;
    if (r.byReference) {
        // resultCapacity's bound comes from the passes themselves, so this result fits it too.
        const Conversion c = byReference(source, options, progress, keepVt);
        std::memcpy(out, c.result.data(), c.result.size());
        w.size = c.result.size();
        return w;
    }
    w.size = run(source, options, r.ends, r.starts, keepVt, progress, [out](std::size_t, std::size_t) { return out; });
    return w;
}

}  // namespace

Written convertInto(std::string_view source, const Options& options, char* out,
                    const ProgressFn& progress)
{
    return convertIntoWith(source, options, out, progress, false);
}

Written convertKeepingVtInto(std::string_view source, const Options& options, char* out,
                             const ProgressFn& progress)
{
    return convertIntoWith(source, options, out, progress, true);
}

}  // namespace quill
