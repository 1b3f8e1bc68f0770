#include "structure/chapters.h"

#include "text/charclass.h"
#include "text/lines.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <map>
#include <thread>

namespace quill {
namespace {

// Heading-like lines in a row that make a list rather than headings: a definition, not tuning
// (structure/ reads no Tuning).
constexpr std::size_t kListMinLines = 3;

using Span = lines::LineSpan;

// The line that starts at `begin`.
Span spanAt(std::string_view text, std::size_t begin)
{
    return lines::lineAt(text, begin, lines::LineEnd::Lf);
}

std::string_view trimmed(std::string_view s, Encoding encoding)
{
    const std::string_view wide = fullWidthBlank(encoding);
    bool changed = true;
    while (changed && !s.empty()) {
        changed = false;
        if (s.front() == ' ' || s.front() == '\t') {
            s.remove_prefix(1);
            changed = true;
        } else if (s.starts_with(wide)) {
            s.remove_prefix(wide.size());
            changed = true;
        }
        if (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
            s.remove_suffix(1);
            changed = true;
        } else if (s.ends_with(wide)) {
            s.remove_suffix(wide.size());
            changed = true;
        }
    }
    return s;
}

// An indent or an opening quote: the line starts a paragraph of its own.
bool startsParagraph(std::string_view line, Encoding encoding)
{
    if (line.empty())
        return false;
    if (blankAt(line, 0, encoding) > 0)
        return true;
    const std::span<const std::string_view> opening = punctuation(encoding).openingQuote;
    return std::any_of(opening.begin(), opening.end(), [&](std::string_view q) { return line.starts_with(q); });
}

bool endsSentence(std::string_view line, Encoding encoding)
{
    const std::string_view s = trimmed(line, encoding);
    const std::span<const std::string_view> ends = punctuation(encoding).sentenceEnd;
    return std::any_of(ends.begin(), ends.end(), [&](std::string_view end) { return s.ends_with(end); });
}

bool isShort(std::string_view s, Encoding encoding)
{
    if (s.size() > kHeadingMaxChars * 4)
        return false;
    std::size_t count = 0;
    for (std::size_t at = 0; at < s.size(); at += charLength(s, at, encoding))
        ++count;
    return count <= kHeadingMaxChars;
}

// What the decisions need of a heading-shaped line's look: a file can be nothing but these.
struct Candidate {
    std::size_t line;
    long number;
    HeadingForm form;
    NumberUnit unit;
};

// Strong forms carry a unit or a name ("3화", "제3장", "프롤로그"); a bare "3" or "3." and
// "#3" are common in prose and lists, so they must stand between blank lines and keep a run.
bool isStrong(const Candidate& look)
{
    return look.form == HeadingForm::Named || look.unit == NumberUnit::Hwa || look.unit == NumberUnit::Jang
           || look.unit == NumberUnit::Bu || look.unit == NumberUnit::Chapter;
}

bool isWeakUnit(NumberUnit unit)
{
    return unit == NumberUnit::Dot || unit == NumberUnit::Bare || unit == NumberUnit::Hash;
}

// Each line's look, on its own, in a piece of the text. Only where the lines begin is kept:
// the rest of a line's place is found again from the text the few times it is asked for.
struct Piece {
    std::vector<std::size_t> begins;
    std::vector<LineShape> shapes;
    std::vector<Candidate> candidates;  // heading-shaped lines, numbered within the piece
};

Piece lookAt(std::string_view text, std::size_t from, std::size_t to, Encoding encoding)
{
    Piece piece;
    // Counted first: growing by doubling would touch twice the memory on a file of short lines.
    const std::size_t count = std::size_t(std::count(text.begin() + from, text.begin() + to, '\n')) + 1;
    piece.begins.reserve(count);
    piece.shapes.reserve(count);
    for (std::size_t at = from; at < to;) {
        const Span span = spanAt(text, at);
        const std::size_t i = piece.begins.size();
        const LineLook look = lookOfLine(text.substr(span.begin, span.end - span.begin), encoding);
        piece.begins.push_back(span.begin);
        piece.shapes.push_back(look.shape);
        if (look.shape == LineShape::Heading)
            piece.candidates.push_back({i, look.number, look.form, look.unit});
        at = span.next;
    }
    return piece;
}

// Every line's look: what the decisions are made from. The lines' places stay in their
// pieces, as the decisions ask for few of them.
struct Looks {
    std::string_view text;
    std::vector<std::vector<std::size_t>> begins;  // by piece
    std::vector<std::size_t> first;                // each piece's first line
    std::vector<LineShape> shapes;
    std::vector<Candidate> candidates;
    std::size_t size() const { return shapes.size(); }
    Span span(std::size_t line) const
    {
        const auto k = std::size_t(std::upper_bound(first.begin(), first.end(), line) - first.begin()) - 1;
        return spanAt(text, begins[k][line - first[k]]);
    }
};

// A long text in pieces at line starts, taken in turn by a thread a core and joined in
// order: a line's look depends on the line alone, so this is the look of the whole in one
// pass. Several pieces a core, so a core that another program holds back delays little.
Looks looksOf(std::string_view text, Encoding encoding, bool oneThread)
{
    constexpr std::size_t kPieceBytes = 1 << 20;
    const std::size_t cores = oneThread ? 1 : std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    const std::size_t pieces =
        oneThread || text.size() < 4 * kPieceBytes ? 1 : std::min(cores * 4, text.size() / kPieceBytes);
    std::vector<std::size_t> starts{0};
    for (std::size_t k = 1; k < pieces; ++k) {
        const std::size_t lf = text.find('\n', std::max(starts.back(), text.size() / pieces * k));
        if (lf == std::string_view::npos)
            break;
        starts.push_back(lf + 1);
    }
    starts.push_back(text.size());
    std::vector<Piece> parts(starts.size() - 1);
    std::vector<std::exception_ptr> failures(parts.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t k = next++; k < parts.size(); k = next++) {
            try {
                parts[k] = lookAt(text, starts[k], starts[k + 1], encoding);
            } catch (...) {
                failures[k] = std::current_exception();  // out of memory: thrown from the caller's thread
            }
        }
    };
    {
        std::vector<std::jthread> helpers;
        for (std::size_t t = 1; t < cores && t < parts.size(); ++t)
            helpers.emplace_back(work);
        work();
    }
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
    Looks all;
    all.text = text;
    if (parts.size() == 1) {
        all.first.push_back(0);
        all.shapes = std::move(parts[0].shapes);
        all.candidates = std::move(parts[0].candidates);
        all.begins.push_back(std::move(parts[0].begins));
        return all;
    }
    std::size_t lines = 0, candidates = 0;
    for (const Piece& part : parts) {
        lines += part.shapes.size();
        candidates += part.candidates.size();
    }
    all.shapes.reserve(lines);
    all.candidates.reserve(candidates);
    for (Piece& part : parts) {
        const std::size_t offset = all.shapes.size();
        all.first.push_back(offset);
        all.shapes.insert(all.shapes.end(), part.shapes.begin(), part.shapes.end());
        for (Candidate& c : part.candidates) {
            c.line += offset;
            all.candidates.push_back(c);
        }
        all.begins.push_back(std::move(part.begins));
    }
    return all;
}

// The members of the longest run of numbers that never decreases: the chapters in order, the
// rest stray mentions or a table of contents.
std::vector<bool> inOrder(const std::vector<long>& numbers)
{
    std::vector<std::size_t> tails;  // index of the smallest tail of each run length
    std::vector<std::size_t> before(numbers.size(), std::size_t(-1));
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const auto at = std::upper_bound(tails.begin(), tails.end(), numbers[i],
                                         [&](long value, std::size_t t) { return value < numbers[t]; });
        if (at != tails.begin())
            before[i] = *(at - 1);
        if (at == tails.end())
            tails.push_back(i);
        else
            *at = i;
    }
    std::vector<bool> member(numbers.size(), false);
    for (std::size_t i = tails.empty() ? std::size_t(-1) : tails.back(); i != std::size_t(-1); i = before[i])
        member[i] = true;
    return member;
}

}  // namespace

const char* headingRuleText(HeadingRule rule)
{
    switch (rule) {
    case HeadingRule::None:
        return "does not look like a heading";
    case HeadingRule::Alone:
        return "a heading: looks like one, stands alone and keeps the chapters' order";
    case HeadingRule::Underlined:
        return "a heading: a short line over === or ---";
    case HeadingRule::Pattern:
        return "a heading: the chapter pattern matched";
    case HeadingRule::Underline:
        return "the line under a heading";
    case HeadingRule::NotAlone:
        return "not a heading: text runs on from the line above or into the line below";
    case HeadingRule::InRun:
        return "not a heading: one of three or more heading-like lines in a row, a list";
    case HeadingRule::OutOfSequence:
        return "not a heading: its number breaks the order of the chapters";
    }
    return "";
}

ChapterMap findChapters(std::string_view text, Encoding encoding, const HeadingPattern& pattern)
{
    if (encoding == Encoding::Auto)
        encoding = resolveEncoding(text, Encoding::Auto);
    // The caller's pattern is asked from this thread only.
    const Looks looks = looksOf(text, encoding, bool(pattern));
    const std::vector<Candidate>& candidates = looks.candidates;
    const auto lineAt = [&](std::size_t i) {
        const Span span = looks.span(i);
        return text.substr(span.begin, span.end - span.begin);
    };
    const std::size_t n = looks.size();

    ChapterMap map;
    map.lines.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        map.lines[i].shape = looks.shapes[i];
        if (pattern && looks.shapes[i] != LineShape::Blank && pattern(lineAt(i)))
            map.lines[i].rule = HeadingRule::Pattern;
    }
    const auto shapeAt = [&](std::size_t i) { return i < n ? map.lines[i].shape : LineShape::Blank; };
    const auto setOff = [](LineShape s) {
        return s == LineShape::Blank || s == LineShape::SceneBreak || s == LineShape::Rule;
    };

    if (!pattern) {
        // A short line alone over a rule is a title, whatever its words, unless it is a sentence.
        for (std::size_t i = 1; i < n; ++i) {
            const LineShape above = shapeAt(i - 1);
            if (shapeAt(i) != LineShape::Rule || (above != LineShape::Prose && above != LineShape::Heading)
                || (i > 1 && shapeAt(i - 2) != LineShape::Blank))
                continue;
            const std::string_view title = trimmed(lineAt(i - 1), encoding);
            if (isShort(title, encoding) && !title.ends_with(".")) {
                map.lines[i - 1].rule = HeadingRule::Underlined;
                map.lines[i].rule = HeadingRule::Underline;
            }
        }

        std::map<NumberUnit, std::vector<std::size_t>> numbered;  // candidates by unit
        std::size_t runEnd = 0;  // the candidate after the run of adjacent lines the current one is in
        bool inList = false;
        for (std::size_t c = 0; c < candidates.size(); ++c) {
            const std::size_t i = candidates[c].line;
            const Candidate& look = candidates[c];
            LineVerdict& verdict = map.lines[i];
            // Three heading-like lines in a row are a list (often a table of contents). The
            // candidates are the heading-like lines in order, so a run is found once, from its
            // first line: a walk from each line would take a file of headings in square time.
            if (c == runEnd) {
                runEnd = c + 1;
                while (runEnd < candidates.size() && candidates[runEnd].line == candidates[runEnd - 1].line + 1)
                    ++runEnd;
                inList = runEnd - c >= kListMinLines;
            }
            if (verdict.rule == HeadingRule::Underlined)
                continue;
            if (inList) {
                verdict.rule = HeadingRule::InRun;
                continue;
            }
            const bool setOffAbove = i == 0 || setOff(shapeAt(i - 1)) || shapeAt(i - 1) == LineShape::Heading;
            const bool setOffBelow = setOff(shapeAt(i + 1)) || shapeAt(i + 1) == LineShape::Heading;
            bool alone = setOffAbove && setOffBelow;
            if (isStrong(look)) {
                // A heading in a file with no blank lines: after a finished sentence, before
                // a paragraph's start (or anything, when set off above).
                const bool above = setOffAbove || endsSentence(lineAt(i - 1), encoding);
                const bool below = setOffBelow || setOffAbove || startsParagraph(lineAt(i + 1), encoding);
                alone = above && below;
            }
            if (!alone) {
                verdict.rule = HeadingRule::NotAlone;
                continue;
            }
            verdict.rule = HeadingRule::Alone;
            if (look.form == HeadingForm::Numbered)
                numbered[look.unit].push_back(c);
        }

        // Each unit's numbers run in order; a number of 0 or 1 starts the count again (a new
        // part, or side stories numbered apart).
        for (const auto& [unit, members] : numbered) {
            std::vector<bool> kept(members.size(), false);
            std::size_t start = 0;
            while (start < members.size()) {
                std::size_t end = start + 1;
                while (end < members.size() && candidates[members[end]].number > 1)
                    ++end;
                std::vector<long> numbers;
                for (std::size_t k = start; k < end; ++k)
                    numbers.push_back(candidates[members[k]].number);
                const std::vector<bool> member = inOrder(numbers);
                for (std::size_t k = start; k < end; ++k)
                    kept[k] = member[k - start];
                start = end;
            }
            const auto keptCount = std::size_t(std::count(kept.begin(), kept.end(), true));
            // Bare numbers and "3." are headings only as a running count through the file.
            const bool weakFails = isWeakUnit(unit) && (keptCount < 2 || keptCount * 2 < members.size());
            for (std::size_t k = 0; k < members.size(); ++k)
                if (!kept[k] || weakFails)
                    map.lines[candidates[members[k]].line].rule = HeadingRule::OutOfSequence;
        }
    }

    for (std::size_t i = 0; i < n; ++i) {
        if (!map.lines[i].isHeading())
            continue;
        ChapterStart chapter;
        chapter.line = i;
        chapter.begin = looks.span(i).begin;
        chapter.bodyBegin = looks.span(i).next;
        if (i + 1 < n && map.lines[i + 1].rule == HeadingRule::Underline)
            chapter.bodyBegin = looks.span(i + 1).next;
        chapter.heading = trimmed(lineAt(i), encoding);
        if (encoding == Encoding::Utf8 && i == 0 && hasUtf8Bom(chapter.heading))
            chapter.heading.remove_prefix(kUtf8Bom.size());
        map.chapters.push_back(chapter);
    }
    return map;
}

}  // namespace quill
