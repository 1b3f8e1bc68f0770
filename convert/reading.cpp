#include "convert/reading.h"

#include "smart/smart.h"
#include "text/charclass.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace quill {
namespace {

bool asciiBlank(unsigned char b)
{
    return b == ' ' || b == '\t' || b == '\r' || b == '\n' || b == '\v';
}

// How many of the first `n` bytes of `a` and `b` agree: blocks at a time, then words, the
// first word that differs telling by its lowest differing byte.
std::size_t agreeing(const char* a, const char* b, std::size_t n)
{
    constexpr std::size_t kBlock = 64;
    std::size_t k = 0;
    while (n - k >= kBlock && std::memcmp(a + k, b + k, kBlock) == 0)
        k += kBlock;
    for (; n - k >= 8; k += 8) {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, a + k, 8);
        std::memcpy(&y, b + k, 8);
        if (x != y) {
            const std::uint64_t d = x ^ y;
            const int bit = std::endian::native == std::endian::little ? std::countr_zero(d) : std::countl_zero(d);
            return k + std::size_t(bit / 8);
        }
    }
    while (k < n && a[k] == b[k])
        ++k;
    return k;
}

}  // namespace

std::vector<ResultPlace> locateInResult(std::string_view body, std::string_view result,
                                        const std::vector<std::size_t>& offsets, std::string_view middleDot)
{
    std::vector<ResultPlace> found;
    found.reserve(offsets.size());
    if (offsets.empty())
        return found;
    // The full-width blank, which an indent may drop, in the encoding the middle dot tells.
    const std::string_view wide = fullWidthBlank(middleDot == kUtf8MiddleDot ? Encoding::Utf8 : Encoding::Cp949);
    const auto at = [](std::string_view s, std::size_t i, std::string_view piece) {
        return !piece.empty() && s.size() - i >= piece.size() && std::memcmp(s.data() + i, piece.data(), piece.size()) == 0;
    };
    // A byte that can start the middle dot or the full-width blank is looked at as a
    // character; every other one that agrees is simply passed.
    const unsigned char dot1 = middleDot.empty() ? 0 : static_cast<unsigned char>(middleDot[0]);
    const unsigned char wide1 = static_cast<unsigned char>(wide[0]);
    std::size_t i = 0;
    std::size_t j = 0;
    std::size_t next = 0;
    std::size_t ink = 0;  // just past the last byte of the text's own that the result holds
    while (next < offsets.size() && i < body.size()) {
        // Most of a text comes through as it was: a run of bytes that agree is passed but for
        // its last two, so a mark or blank of up to three bytes that starts in what is passed
        // ends in the run and agrees whole. The run stops at the next offset to be placed.
        if (offsets[next] >= i) {
            const std::size_t limit =
                std::min({body.size() - i, result.size() - j, offsets[next] - i + 2});
            const std::size_t agree = agreeing(body.data() + i, result.data() + j, limit);
            if (agree > 2) {
                const std::size_t pass = agree - 2;
                for (std::size_t k = pass; k-- > 0;)
                    if (!asciiBlank(static_cast<unsigned char>(body[i + k]))) {
                        ink = j + k + 1;
                        break;
                    }
                i += pass;
                j += pass;
            }
        }
        if (i >= body.size())
            break;
        const auto s = static_cast<unsigned char>(body[i]);
        const bool special = s >= 0x80 || (j < result.size() && static_cast<unsigned char>(result[j]) >= 0x80);
        if (special && j < result.size()) {
            const auto r = static_cast<unsigned char>(result[j]);
            if (r == dot1 && at(result, j, middleDot) && !at(body, i, middleDot)) {
                j += middleDot.size();  // a join's mark
                continue;
            }
            if (s == wide1 && at(body, i, wide) && !at(result, j, wide)) {
                i += wide.size();  // an indent that went
                continue;
            }
        }
        if (j < result.size() && body[i] == result[j]) {
            if (!asciiBlank(s)) {
                while (next < offsets.size() && offsets[next] <= i)
                    found.push_back({ink, j}), ++next;
                ink = j + 1;
            }
            ++i;
            ++j;
        } else if (asciiBlank(s)) {
            ++i;
        } else if (j < result.size() && asciiBlank(static_cast<unsigned char>(result[j]))) {
            ++j;
        } else {
            break;  // the result does not agree with the text: what is left goes to the end
        }
    }
    found.resize(offsets.size(), {result.size(), result.size()});
    return found;
}

Reading::Reading(std::string_view source, const Options& options, const TextOptions& text, ReadingOptions reading)
    : source_(source), text_(text), reading_(std::move(reading))
{
    encoding_ = resolveEncoding(source, text.encoding);
    bom_ = encoding_ == Encoding::Utf8 && hasUtf8Bom(source);
    body_ = bom_ ? source.substr(kUtf8Bom.size()) : source;
    text_.encoding = encoding_;
    options_ = optionsFor(options, text_, encoding_);
    explanation_.encoding = encoding_;
    if (reading_.breaks || reading_.onBreak)
        explanation_.onBreak = [this](const ExplainedBreak& b) {
            if (reading_.breaks)
                record(b);
            if (reading_.onBreak)
                reading_.onBreak(b);
        };
    if (reading_.chapters)
        findChapters();
}

void Reading::findChapters()
{
    chapters_ = quill::findChapters(body_, encoding_, reading_.headingPattern);
}

void Reading::record(const ExplainedBreak& b)
{
    BreakRecord r;
    r.before = std::uint64_t(b.before.data() - body_.data());
    r.after = std::uint64_t(b.after.data() - body_.data());
    r.beforeLength = std::uint32_t(b.before.size());
    r.afterLength = std::uint32_t(b.after.size());
    r.line = std::uint32_t(b.line);
    r.decision = b.decision;
    if (b.words) {
        r.words = std::uint32_t(words_.size());
        words_.push_back({b.words->left, b.words->right, b.words->asked()});
    }
    breaks_.push_back(r);
}

Conversion Reading::run(const ProgressFn& progress)
{
    Conversion c = text_.smart ? convertSmart(body_, options_, encoding_, text_.dictionary, text_.tuning, progress, &explanation_)
                               : quill::convert(body_, options_, progress);
    if (c.ok() && bom_)
        c.result.insert(0, kUtf8Bom);
    return c;
}

const Conversion& Reading::convert(const ProgressFn& progress)
{
    if (!conversion_)
        conversion_ = run(progress);
    return *conversion_;
}

Conversion Reading::takeResult(const ProgressFn& progress)
{
    if (!conversion_)
        return run(progress);
    Conversion c = std::move(*conversion_);
    conversion_.reset();
    return c;
}

std::size_t Reading::capacity() const
{
    return text_.smart ? smartResultCapacity(source_, options_) : resultCapacity(source_, options_);
}

Written Reading::convertInto(char* out, const ProgressFn& progress)
{
    const std::size_t bom = bom_ ? kUtf8Bom.size() : 0;
    Written w = text_.smart ? convertSmartInto(body_, options_, encoding_, text_.dictionary, text_.tuning, out + bom, progress,
                                               &explanation_)
                            : quill::convertInto(body_, options_, out + bom, progress);
    if (w.ok() && bom > 0) {
        std::memcpy(out, kUtf8Bom.data(), bom);
        w.size += bom;
    }
    return w;
}

std::vector<ChapterText> Reading::chapterTexts(std::string_view result) const
{
    const std::size_t skip = bom_ && result.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
    result.remove_prefix(skip);
    std::vector<std::size_t> offsets;
    offsets.reserve(chapters_.chapters.size() * 2);
    for (const ChapterStart& c : chapters_.chapters) {
        offsets.push_back(c.begin);
        offsets.push_back(c.bodyBegin);
    }
    const std::vector<ResultPlace> at = locateInResult(body_, result, offsets, options_.middleDot);
    // A chapter ends with the last of its own text: the join's mark a heading folded into
    // a paragraph leaves before it goes with the cut.
    std::vector<ChapterText> texts;
    texts.reserve(chapters_.chapters.size() + 1);
    texts.push_back({{}, skip, skip + (at.empty() ? result.size() : at.front().before)});
    for (std::size_t k = 0; k < chapters_.chapters.size(); ++k) {
        const std::size_t begin = at[2 * k + 1].at;
        const std::size_t end = k + 1 < chapters_.chapters.size() ? at[2 * k + 2].before : result.size();
        texts.push_back({chapters_.chapters[k].heading, skip + begin, skip + std::max(begin, end)});
    }
    return texts;
}

}  // namespace quill
