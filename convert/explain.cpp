#include "convert/explain.h"

#include "text/charclass.h"

#include <array>
#include <cstdio>

namespace quill {
namespace {

constexpr std::size_t kShownChars = 12;  // of each line end

std::string_view unitName(WidthUnit u)
{
    return u == WidthUnit::Bytes ? "bytes" : u == WidthUnit::Columns ? "columns" : "characters";
}

std::string_view kindName(const WrapStyle& s)
{
    if (s.kind == WrapKind::None)
        return "none";
    if (s.byHand)
        return "by-hand";
    if (s.kind == WrapKind::Words)
        return "words";
    return s.cutKeepsBlanks ? "cut-keep" : "cut-drop";
}

std::string_view guessName(WrapGuess g)
{
    switch (g) {
    case WrapGuess::Wrapped:
        return "wrapped";
    case WrapGuess::Words:
        return "words";
    case WrapGuess::CutKeep:
        return "cut-keep";
    case WrapGuess::CutDrop:
        return "cut-drop";
    case WrapGuess::ByHand:
        return "by-hand";
    case WrapGuess::None:
        break;
    }
    return "none";
}

std::string number(double v, int decimals);

// The figures a hypothesis was weighed on, as key=value pairs.
std::string figuresOf(const WrapHypothesis& h)
{
    const auto n = [](std::size_t v) { return std::to_string(v); };
    switch (h.guess) {
    case WrapGuess::Wrapped:
        if (h.reason == WrapReason::TooFewLines)
            return "";
        return "at-width=" + n(h.atWidth) + " near=" + n(h.near) + " over=" + n(h.over) + " at-cut-edge="
               + number(h.cutShare, 2) + (h.sharpEdge ? " sharp-edge" : "");
    case WrapGuess::Words:
    case WrapGuess::CutKeep:
    case WrapGuess::CutDrop:
        if (h.reason == WrapReason::TooFewLines || h.reason == WrapReason::NotWrapped)
            return "";
        return "in-band=" + n(h.inBand) + " band-trailing=" + n(h.bandTrailing) + " band-word-ends="
               + n(h.bandWordEnds) + " full=" + n(h.fullLines) + " blanks-at-cuts=" + n(h.blanksAtCuts);
    case WrapGuess::ByHand:
        if (h.linesInParagraphs == 0)
            return "";
        return "in-paragraphs=" + n(h.linesInParagraphs) + " in-sentence=" + n(h.brokenInSentence)
               + " cut-signs=" + n(h.cutSigns);
    case WrapGuess::None:
        break;
    }
    return "";
}

std::string_view joinName(Join j)
{
    return j == Join::Paragraph ? "paragraph" : j == Join::Space ? "space" : "glue";
}

std::string number(double v, int decimals)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

// The last (first) characters of a line.
std::string lineEnd(std::string_view line, Encoding encoding, bool last)
{
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < line.size(); at += charLength(line, at, encoding)) {
        starts.push_back(at);
        if (!last && starts.size() > kShownChars)
            break;
    }
    std::string_view piece = line;
    if (last && starts.size() > kShownChars)
        piece = line.substr(starts[starts.size() - kShownChars]);
    else if (!last && starts.size() > kShownChars)
        piece = line.substr(0, starts[kShownChars]);
    return std::string(piece);
}

std::string yesNo(const std::optional<bool>& v)
{
    return !v ? "-" : *v ? "yes" : "no";
}

// A piece of the file in UTF-8 with the tabs, carriage returns and line feeds it can hold (a
// lead byte of code page 949 takes the line feed after it into its line) shown as blanks, so
// a row stays one row.
std::string oneLine(std::string utf8)
{
    for (char& c : utf8)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return utf8;
}

// What the word level asked, as key=value pairs; "-" for what it never needed.
std::string wordsAsked(const WordRecord& w, const std::function<std::string(std::string_view)>& toUtf8)
{
    const WordEvidence::Asked& a = w.asked;
    std::string s = "left=" + oneLine(toUtf8(w.left)) + " right=" + oneLine(toUtf8(w.right));
    s += " file:joined=" + yesNo(a.joinedWhole) + ",left=" + yesNo(a.leftWhole) + ",right=" + yesNo(a.rightWhole)
         + ",stem=" + yesNo(a.stem);
    s += " dictionary:joined=" + yesNo(a.knowsJoined) + ",left=" + yesNo(a.knowsLeft) + ",right=" + yesNo(a.knowsRight);
    if (a.inside)
        s += " pairs:together=" + std::to_string(*a.inside) + ",apart=" + std::to_string(*a.across);
    return s;
}

class Writer {
public:
    Writer(ExplainFormat format, Encoding encoding, const std::function<std::string(std::string_view)>& toUtf8,
           const std::function<void(std::string_view)>& write, const Tuning& tuning)
        : format_(format), encoding_(encoding), toUtf8_(toUtf8), write_(write), tuning_(tuning)
    {
    }

    void style(const WrapStyle& s, const WrapFigures& f)
    {
        const WrapHypothesis* handRow = f.row(WrapGuess::ByHand);
        const WrapHypothesis hand = handRow ? *handRow : WrapHypothesis{};
        const WrapRuleInfo& rule = wrapRule(f.rule);
        if (format_ == ExplainFormat::Tsv) {
            write_("#record\tline\tdecision\trule\tconfidence\treview\tbefore\tafter\twords\n");
            row("kind", kindName(s));
            row("encoding", encoding_ == Encoding::Utf8 ? "utf-8" : "cp949");
            row("unit", unitName(s.unit));
            row("width", s.byHand ? "0" : std::to_string(s.width));
            row("band", std::to_string(s.band));
            row("indents", s.indents ? std::to_string(s.indentWidth) : "0");
            row("mixed-indents", s.mixedIndents ? "1" : "0");
            row("wide-indents", s.wideIndents ? "1" : "0");
            row("double-spaced", s.doubleSpaced ? "1" : "0");
            row("blank-line-paragraphs", s.blankLineParagraphs ? "1" : "0");
            row("text-lines", std::to_string(f.textLines));
            // guess, unit, width, band, verdict, reason, figures, and "winner" on the one that won
            // (on a unit's row: the unit taken).
            for (const WrapHypothesis& h : f.hypotheses)
                row("hypothesis", std::string(guessName(h.guess)) + "\t" + std::string(h.unit ? unitName(*h.unit) : "-") + "\t"
                                      + std::to_string(h.width) + "\t" + std::to_string(h.band) + "\t"
                                      + (h.fits ? "fits" : "rejected") + "\t"
                                      + std::string(wrapReason(h.reason).name) + "\t" + figuresOf(h)
                                      + (h.winner ? "\twinner" : ""));
            row("chosen-by", std::string(rule.name) + "\t" + std::string(rule.why));
            if (f.unitRule)
                row("unit-chosen-by", std::string(wrapRule(*f.unitRule).name) + "\t" + std::string(wrapRule(*f.unitRule).why));
            row("paragraph-starts", std::to_string(f.paragraphStarts) + "\t" + std::to_string(f.indentedStarts));
            if (const WrapHypothesis* w = f.winner(); w && w->guess != WrapGuess::ByHand && w->guess != WrapGuess::None)
                row("blanks-at-cuts", std::to_string(w->blanksAtCuts) + "\t" + std::to_string(w->fullLines));
            row("single-gaps", std::to_string(f.singleGaps));
            row("broken-in-sentence", std::to_string(hand.brokenInSentence) + "\t" + std::to_string(hand.linesInParagraphs)
                                          + "\t" + std::to_string(hand.cutSigns));
            row("double-gaps", std::to_string(f.doubleGaps));
            if (s.kind == WrapKind::None)
                row("rules-kept", rule.why);
            return;
        }
        std::string t = "Wrap: ";
        if (s.kind == WrapKind::None) {
            t += "none found, so the window's rules decide every break (" + std::string(rule.name) + ": "
                 + std::string(rule.why) + ")\n";
        } else if (s.byHand) {
            t += "no width, lines broken by hand: " + std::to_string(hand.brokenInSentence) + " of the "
                 + std::to_string(hand.linesInParagraphs)
                 + " lines followed by a text line end no sentence and " + std::to_string(hand.cutSigns)
                 + " lines after them start with a blank or a word's end, so only blank lines, headings and list "
                   "items end paragraphs.\n";
        } else {
            t += s.kind == WrapKind::Words ? "a word wrap" : s.cutKeepsBlanks ? "a cut that kept every byte"
                                                                              : "a cut that dropped the blank it fell on";
            t += " at " + std::to_string(s.width) + (s.band ? " to " + std::to_string(s.width + s.band) : "") + " "
                 + std::string(unitName(s.unit)) + (s.band ? ", every line in that band full" : "") + ".\n";
        }
        t += "  " + std::to_string(f.textLines) + " text lines read.\n";
        t += "  Chosen by " + std::string(rule.name) + ": " + std::string(rule.why) + "\n";
        if (f.unitRule)
            t += "  Its unit by " + std::string(wrapRule(*f.unitRule).name) + ": " + std::string(wrapRule(*f.unitRule).why)
                 + "\n";
        t += "  Hypotheses:\n";
        for (const WrapHypothesis& h : f.hypotheses) {
            std::string name = "    " + std::string(guessName(h.guess));
            if (h.unit && h.width)
                name += " at " + std::to_string(h.width) + (h.band ? " to " + std::to_string(h.width + h.band) : "");
            name += h.unit ? " " + std::string(unitName(*h.unit)) : "";
            name.resize(std::max<std::size_t>(name.size() + 1, 34), ' ');
            t += name + (h.winner ? (h.guess == WrapGuess::Wrapped ? "taken" : "WINNER") : h.fits ? "fits" : "rejected");
            if (h.reason != WrapReason::Fits)
                t += ", " + std::string(wrapReason(h.reason).name) + ": " + std::string(wrapReason(h.reason).why);
            const std::string figures = figuresOf(h);
            t += (figures.empty() ? "" : "\n      " + figures) + "\n";
        }
        if (s.kind != WrapKind::None) {
            t += "  Paragraph starts (lines after a clearly short one): " + std::to_string(f.paragraphStarts) + ", "
                 + std::to_string(f.indentedStarts) + " indented";
            if (s.indents)
                t += std::string(": paragraphs start indented by ") + (s.wideIndents ? "full-width blanks" : "blanks")
                     + ", mostly " + std::to_string(s.indentWidth) + (s.mixedIndents ? ", more than one width" : "");
            t += ".\n";
            t += "  Spacing: "
                 + std::string(s.doubleSpaced              ? "double, two blank lines between paragraphs"
                               : s.blankLineParagraphs ? "blank lines part the paragraphs"
                                                       : "single")
                 + " (" + std::to_string(f.singleGaps) + " text lines followed by one blank line, "
                 + std::to_string(f.doubleGaps) + " by two).\n";
            t += "\nline  decision   rule                      confidence  line end | next line\n";
        }
        write_(t);
    }

    void breakRow(const Reading& reading, const BreakRecord& b)
    {
        const WordRecord* words = b.words == BreakRecord::kNoWords ? nullptr : &reading.words()[b.words];
        const std::string_view beforeLine = reading.lineOf(b.before, b.beforeLength);
        const std::string_view afterLine = reading.lineOf(b.after, b.afterLength);
        const RuleInfo& rule = ruleInfo(b.decision.rule);
        const bool review = b.decision.uncertain(tuning_);
        ++breaks_;
        reviews_ += review;
        ++byRule_[std::size_t(b.decision.rule)];
        const std::string before = oneLine(toUtf8_(lineEnd(beforeLine, encoding_, true)));
        const std::string after = oneLine(toUtf8_(lineEnd(afterLine, encoding_, false)));
        if (format_ == ExplainFormat::Tsv) {
            write_("break\t" + std::to_string(b.line) + "\t" + std::string(joinName(b.decision.join)) + "\t"
                   + std::string(rule.name) + "\t" + number(b.decision.confidence, 2) + "\t" + (review ? "1" : "0")
                   + "\t" + before + "\t" + after + "\t" + (words ? wordsAsked(*words, toUtf8_) : "") + "\n");
            return;
        }
        std::string t = std::to_string(b.line);
        t.resize(std::max<std::size_t>(t.size(), 5), ' ');
        t += review ? "? " : "  ";
        std::string d(joinName(b.decision.join));
        d.resize(11, ' ');
        std::string r(rule.name);
        r.resize(std::max<std::size_t>(r.size() + 1, 26), ' ');
        t += d + r + number(b.decision.confidence, 2) + "        " + before + " | " + after + "\n";
        if (words)
            t += "      " + wordsAsked(*words, toUtf8_) + "\n";
        write_(t);
    }

    void summary()
    {
        if (format_ == ExplainFormat::Tsv || breaks_ == 0)
            return;
        std::string t = "\n" + std::to_string(breaks_) + " line breaks, " + std::to_string(reviews_)
                        + " marked ? for review (rules right less than " + number(tuning_.reviewBelow * 100, 0)
                        + "% of the time).\nBy rule:\n";
        for (std::size_t i = 0; i < byRule_.size(); ++i) {
            if (byRule_[i] == 0)
                continue;
            const RuleInfo& rule = ruleInfo(RuleId(i));
            t += "  " + std::string(rule.name) + ": " + std::to_string(byRule_[i]) + ". " + std::string(rule.why) + "\n";
        }
        write_(t);
    }

private:
    void row(std::string_view key, std::string_view value)
    {
        write_("style\t" + std::string(key) + "\t" + std::string(value) + "\n");
    }

    ExplainFormat format_;
    Encoding encoding_;
    const std::function<std::string(std::string_view)>& toUtf8_;
    const std::function<void(std::string_view)>& write_;
    const Tuning& tuning_;
    std::size_t breaks_ = 0;
    std::size_t reviews_ = 0;
    std::array<std::size_t, std::size_t(RuleId::Count)> byRule_{};
};

}  // namespace

void explainReading(const Reading& reading, ExplainFormat format,
                    const std::function<std::string(std::string_view)>& toUtf8,
                    const std::function<void(std::string_view)>& write)
{
    Writer writer(format, reading.encoding(), toUtf8, write, reading.text().tuning);
    writer.style(reading.style(), reading.figures());
    for (const BreakRecord& b : reading.breaks())
        writer.breakRow(reading, b);
    writer.summary();
}

Conversion explainConversion(std::string_view source, const Options& options, const TextOptions& text,
                             ExplainFormat format, const std::function<std::string(std::string_view)>& toUtf8,
                             const std::function<void(std::string_view)>& write)
{
    TextOptions smart = text;
    smart.smart = true;
    ReadingOptions how;
    how.breaks = true;
    Reading reading(source, options, smart, std::move(how));
    Conversion c = reading.takeResult();
    explainReading(reading, format, toUtf8, write);
    return c;
}

}  // namespace quill
