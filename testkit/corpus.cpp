/*
 * Scores how many true paragraphs quill::convertText gives back from hard-wrapped text, with the
 * smart mode off and on. load reads the texts and their true paragraphs; measure takes a text as
 * it was found or wraps its truth anew, and has count convert the outcome in UTF-8 and, where the
 * text fits, in code page 949. Both modes get the same source, and count also tests that the smart
 * mode changed nothing but blanks and line breaks. measureAll gathers the runs, total adds them
 * up, and printTable writes the runs and the sums as Markdown tables.
 */
#include "testkit/corpus.h"

// The one include of the conversion's interface.
#include "convert/textconvert.h"
#include "text/loadrules.h"

#include <algorithm>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace corpus {

namespace {

using wrapgen::Indent;
using wrapgen::Kind;
using wrapgen::Spacing;
using wrapgen::Unit;
using wrapgen::Wrap;

std::string readFile(const std::string& path)
{
    // Binary mode keeps CR LF as it stands, so the line breaks of a file found in the wild reach
    // the conversion unchanged.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    // A UTF-8 byte order mark would otherwise become part of the first paragraph, or of the first
    // line of the index.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.erase(0, 3);
    return text;
}

// Paragraphs of a file as found: blank lines part them, or each opens with an indented line
// and blank lines are only spacing; the lines of one join with `glue`.
std::vector<std::string> foundParagraphs(std::string_view text, bool byIndents, std::string_view glue)
{
    // The lines of the open paragraph gather in `current`, and `close` moves them to `out`. `open`
    // tells whether a line is already there, so the glue goes between two lines and not before the
    // first: "a" and "b" with a blank as glue give "a b".
    std::vector<std::string> out;
    std::string current;
    bool open = false;
    const auto close = [&] {
        // The joined text goes through the same function that makes the truth of a prose file, so
        // both kinds of truth have one form. When it yields nothing, as may happen with blank
        // lines in a row, no paragraph is added.
        const std::vector<std::string> p = wrapgen::paragraphs(current);
        if (!p.empty())
            out.push_back(p.front());
        current.clear();
        open = false;
    };
    std::size_t pos = 0;
    while (pos < text.size()) {
        // A last line without LF has find return npos, which min turns into the text's end. pos
        // then becomes size + 1 and the loop stops.
        std::size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view line = text.substr(pos, end - pos);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // With byIndents a blank line is skipped without closing, so a paragraph may run on across
        // it. Blank means ASCII blanks and tabs here; a full-width blank counts as text.
        if (line.find_first_not_of(" \t") == std::string_view::npos) {
            if (!byIndents)
                close();
        } else {
            // The indented line itself belongs to the new paragraph, so the one before is closed
            // before the line is added.
            if (byIndents && (line.starts_with(' ') || line.starts_with('\t')))
                close();
            if (open)
                current += glue;
            current += line;
            open = true;
        }
        pos = end + 1;
    }
    // No blank or indented line follows the last paragraph, so it is closed here.
    close();
    return out;
}

// The text without blanks and line breaks, character by character so that a code page 949
// trail byte never starts a full-width blank.
std::string withoutBlanks(std::string_view text, bool cp949)
{
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++at;
            continue;
        }
        if (cp949) {
            // A lead byte takes its trail byte with it. In B0 A1 A1 B0 the bytes A1 A1 stand in
            // the middle, but the text is read as B0 A1 and A1 B0 and both characters stay. A lead
            // byte at the very end counts as one byte, which keeps the step inside the text.
            const std::size_t n = c >= 0x81 && at + 1 < text.size() ? 2 : 1;
            if (text.substr(at, n) != "\xA1\xA1")
                out += text.substr(at, n);
            at += n;
        } else {
            // UTF-8 needs no step by characters: E3 is a lead byte and can't occur inside another
            // character, so a match begins at a character's start. Other characters are copied
            // byte by byte.
            if (text.substr(at, 3) != "\xE3\x80\x80")
                out += text[at];
            at += text.substr(at, 3) == "\xE3\x80\x80" ? 3 : 1;
        }
    }
    return out;
}

// The load rules for the encoding run before the conversion. The result is also what the smart
// text is compared with, so changes made on loading don't count as changes by the smart mode.
std::string pane(const std::string& file, quill::Encoding encoding)
{
    return encoding == quill::Encoding::Cp949 ? text::applyLoadRules(file) : text::applyLoadRulesUtf8(file);
}

// The window's defaults, with the smart mode or without.
quill::Conversion convert(const std::string& pane, quill::Encoding encoding, bool smart,
                          const quill::Dictionary* dictionary)
{
    // Both modes share these options except for `smart`, so a difference between their counts
    // comes from that switch.
    quill::TextOptions options;
    options.encoding = encoding;
    options.smart = smart;
    options.dictionary = dictionary;
    return quill::convertText(pane, quill::Options{}, options);
}

// `truth` must be in the same encoding as `file`, since it is matched against the converted text
// as it comes out.
Count count(const std::vector<std::string>& truth, const std::string& file, quill::Encoding encoding,
            const quill::Dictionary* dictionary)
{
    const std::string source = pane(file, encoding);
    Count c;
    // Marks a count that was made, so that zero paragraphs found can be told from an encoding that
    // was not tried.
    c.ran = true;
    const quill::Conversion rules = convert(source, encoding, false, dictionary);
    // A failed conversion scores zero instead of ending the measurement.
    c.rules = rules.ok() ? wrapgen::exactParagraphs(truth, rules.result) : 0;
    const quill::Conversion smart = convert(source, encoding, true, dictionary);
    c.smart = smart.ok() ? wrapgen::exactParagraphs(truth, smart.result) : 0;
    // A failed conversion has no text to compare and doesn't count as a broken law; it shows in
    // the zero score above.
    c.lawHolds = !smart.ok() || onlyBlanksDiffer(smart.result, source, encoding == quill::Encoding::Cp949);
    return c;
}

Wrap make(Kind kind, Unit unit, std::size_t width, std::size_t jitter, Indent indent,
          Spacing spacing, bool crlf)
{
    Wrap w;
    w.kind = kind;
    w.unit = unit;
    w.width = width;
    w.jitter = jitter;
    w.indent = indent;
    w.spacing = spacing;
    w.crlf = crlf;
    // The seed follows from width and jitter, so a wrap gives the same breaks on each run: width
    // 73 with jitter 5 gives 73 * 31 + 5 = 2268. Wraps that share both numbers share the seed.
    w.seed = static_cast<std::uint32_t>(width * 31 + jitter);
    return w;
}

}  // namespace

bool onlyBlanksDiffer(std::string_view a, std::string_view b, bool cp949)
{
    // Both texts must be in the encoding that `cp949` names. What is left after the blanks must
    // match byte for byte, so a lost, added or changed character fails, while moved line breaks
    // pass.
    return withoutBlanks(a, cp949) == withoutBlanks(b, cp949);
}

const char* halfName(Half half) { return half == Half::Development ? "development" : "held-out"; }

std::vector<Text> load(const std::string& folder)
{
    // The index has one text per line, with tab-separated name, half, form and file; empty lines
    // and lines starting with # are skipped.
    std::vector<Text> texts;
    std::istringstream index(readFile(folder + "/texts.tsv"));
    for (std::string line; std::getline(index, line);) {
        if (line.empty() || line.starts_with('#'))
            continue;
        std::istringstream fields(line);
        std::string name, half, form, file;
        std::getline(fields, name, '\t');
        std::getline(fields, half, '\t');
        std::getline(fields, form, '\t');
        std::getline(fields, file, '\t');
        // A missing field stays empty and so fails this test as an unknown word does. The error
        // names the text before its file is opened.
        const bool known = form == "prose" || form == "found-words" || form == "found-joined" || form == "found-indented";
        if (!known || (half != "development" && half != "held-out"))
            throw std::runtime_error("texts.tsv: cannot read the line of " + name);
        Text t;
        t.name = name;
        t.half = half == "held-out" ? Half::HeldOut : Half::Development;
        const std::string bytes = readFile(folder + "/" + file);
        if (form == "prose") {
            // `found` stays empty for prose, which is how measureAll knows that there is no
            // wrapped original to measure.
            t.truth = wrapgen::paragraphs(bytes);
        } else {
            // Files wrapped in the wild: the lines of a word wrap join with a blank; the others
            // kept their blanks and join as they are.
            t.found = bytes;
            t.truth = foundParagraphs(bytes, form == "found-indented", form == "found-words" ? " " : "");
        }
        // The whole file decides: when it doesn't fit code page 949, measure leaves that encoding
        // out for this text.
        t.cp949 = wrapgen::fitsCp949(bytes);
        texts.push_back(std::move(t));
    }
    return texts;
}

std::vector<Wrap> standardWraps()
{
    // Names for the last argument of make, which would otherwise be a bare true or false in the
    // table.
    const bool lf = false;
    const bool crlf = true;
    return {
        // Cuts in code page 949 bytes, the old terminals' widths.
        make(Kind::CutKeep, Unit::Bytes, 80, 0, Indent::Two, Spacing::None, crlf),
        make(Kind::CutDrop, Unit::Bytes, 70, 0, Indent::One, Spacing::None, crlf),
        make(Kind::CutDrop, Unit::Bytes, 60, 0, Indent::None, Spacing::None, lf),
        make(Kind::CutKeep, Unit::Bytes, 72, 0, Indent::Wide, Spacing::None, crlf),
        make(Kind::CutDrop, Unit::Bytes, 80, 0, Indent::Mixed, Spacing::None, crlf),
        // A tool that counted some characters differently: lines end anywhere in a band.
        make(Kind::CutDrop, Unit::Bytes, 73, 5, Indent::One, Spacing::None, crlf),
        make(Kind::CutKeep, Unit::Bytes, 80, 3, Indent::Two, Spacing::None, lf),
        // Display columns and characters.
        make(Kind::CutKeep, Unit::Columns, 78, 0, Indent::Two, Spacing::None, crlf),
        make(Kind::CutDrop, Unit::Columns, 72, 0, Indent::None, Spacing::None, crlf),
        make(Kind::CutKeep, Unit::Chars, 40, 0, Indent::Two, Spacing::None, crlf),
        make(Kind::CutDrop, Unit::Chars, 35, 0, Indent::None, Spacing::None, lf),
        // Word wraps.
        make(Kind::Words, Unit::Bytes, 80, 0, Indent::Two, Spacing::None, crlf),
        make(Kind::Words, Unit::Bytes, 60, 0, Indent::None, Spacing::None, crlf),
        make(Kind::WordsTrailing, Unit::Bytes, 72, 0, Indent::One, Spacing::None, lf),
        make(Kind::Words, Unit::Columns, 78, 0, Indent::Mixed, Spacing::None, crlf),
        make(Kind::Words, Unit::Chars, 40, 0, Indent::None, Spacing::None, crlf),
        // Ragged word wraps by a person or an editor, a blank line between paragraphs.
        make(Kind::Words, Unit::Columns, 79, 15, Indent::None, Spacing::Blank, lf),
        make(Kind::Words, Unit::Columns, 136, 16, Indent::None, Spacing::Blank, crlf),
        // Blank lines and double spacing.
        make(Kind::CutDrop, Unit::Bytes, 70, 0, Indent::Two, Spacing::Blank, crlf),
        make(Kind::Words, Unit::Bytes, 72, 0, Indent::None, Spacing::Double, crlf),
        make(Kind::CutKeep, Unit::Bytes, 80, 0, Indent::Two, Spacing::Double, lf),
    };
}

std::vector<Wrap> sample(std::vector<Wrap> wraps, std::size_t count, std::uint32_t seed)
{
    // The list is a copy, so the caller's order stays. It is shuffled whole before the cut, so
    // with one seed a sample of 5 is the start of a sample of 10.
    std::mt19937 random(seed);
    // Fisher-Yates with mt19937's own numbers, the same on every standard library.
    for (std::size_t i = wraps.size(); i > 1; --i)
        std::swap(wraps[i - 1], wraps[random() % i]);
    // A count above the number of wraps gives them all, in shuffled order.
    wraps.resize(std::min(count, wraps.size()));
    return wraps;
}

Run measure(const Text& text, const std::optional<Wrap>& wrap, const quill::Dictionary* dictionary)
{
    Run run;
    run.text = text.name;
    run.half = text.half;
    run.wrap = wrap ? wrap->name() : "as found";
    run.paragraphs = static_cast<int>(text.truth.size());
    // The text is wrapped once, in UTF-8, and converted to code page 949 below. Both encodings
    // thus get the same line breaks, and a difference in their scores comes from the conversion.
    const std::string utf8 = wrap ? wrapgen::wrapText(text.truth, *wrap) : text.found;
    run.utf8 = count(text.truth, utf8, quill::Encoding::Utf8, dictionary);
    if (text.cp949) {
        // The truth changes encoding along with the file, or no paragraph with Korean text would
        // match.
        std::vector<std::string> truth;
        for (const std::string& p : text.truth)
            truth.push_back(wrapgen::toCp949(p));
        run.cp949 = count(truth, wrapgen::toCp949(utf8), quill::Encoding::Cp949, dictionary);
    }
    return run;
}

std::string smartResult(const Text& text, const std::optional<Wrap>& wrap, const quill::Dictionary* dictionary,
                        quill::Encoding encoding)
{
    // The same source as in measure, to look at the text behind a score. The result is UTF-8 for
    // either encoding. Unlike measure, this doesn't consult text.cp949, so the caller has to.
    const std::string file = wrap ? wrapgen::wrapText(text.truth, *wrap) : text.found;
    if (encoding == quill::Encoding::Utf8)
        return convert(pane(file, encoding), encoding, true, dictionary).result;
    const std::string result = convert(pane(wrapgen::toCp949(file), encoding), encoding, true, dictionary).result;
    return wrapgen::toUtf8(result);
}

std::vector<Run> measureAll(const std::vector<Text>& texts, const std::vector<Wrap>& wraps,
                            const quill::Dictionary* dictionary)
{
    std::vector<Run> runs;
    for (const Text& t : texts) {
        // A text found wrapped is measured as it is and then also with the given wraps, made from
        // its truth.
        if (!t.found.empty())
            runs.push_back(measure(t, std::nullopt, dictionary));
        for (const Wrap& w : wraps)
            runs.push_back(measure(t, w, dictionary));
    }
    return runs;
}

Totals total(const std::vector<Run>& runs)
{
    Totals t;
    for (const Run& r : runs) {
        ++t.runs;
        for (const Count* c : {&r.cp949, &r.utf8}) {
            if (!c->ran)
                continue;
            // Paragraphs count once per encoding that ran: 100 paragraphs tried in both add 200.
            // This matches the sums of both encodings that printTable divides by it.
            t.paragraphs += r.paragraphs;
            // A comparison adds 0 or 1, so one run can add up to 2 here and to lawBroken, one for
            // each encoding.
            t.smartBelowRules += c->smart < c->rules;
            t.lawBroken += !c->lawHolds;
        }
        // Without a code page 949 count there is nothing to compare, so such a run doesn't count
        // as differing.
        t.encodingsDiffer += r.cp949.ran && r.cp949.smart != r.utf8.smart;
        t.rulesCp949 += r.cp949.rules;
        t.smartCp949 += r.cp949.smart;
        t.rulesUtf8 += r.utf8.rules;
        t.smartUtf8 += r.utf8.smart;
    }
    return t;
}

std::vector<Run> ofHalf(const std::vector<Run>& runs, Half half)
{
    std::vector<Run> out;
    std::copy_if(runs.begin(), runs.end(), std::back_inserter(out), [&](const Run& r) { return r.half == half; });
    return out;
}

namespace {

std::string cell(const Count& c, bool smart)
{
    if (!c.ran)
        return "-";
    // The note belongs to the smart column, since count tests the law on the smart result alone.
    return std::to_string(smart ? c.smart : c.rules) + (smart && !c.lawHolds ? " (changed text)" : "");
}

std::string percent(int part, int whole)
{
    std::ostringstream s;
    // The 100.0 makes the division a floating-point one: 185 of 200 gives "185 (92.5%)". A whole
    // of zero prints 0.0% instead of dividing by it.
    s << part << " (" << std::fixed << std::setprecision(1) << (whole ? 100.0 * part / whole : 0.0) << "%)";
    return s.str();
}

}  // namespace

void printTable(std::ostream& out, const std::vector<Run>& runs)
{
    out << "| text | half | wrap | paragraphs | rules cp949 | smart cp949 | rules UTF-8 | smart UTF-8 |\n"
           "|---|---|---|---|---|---|---|---|\n";
    for (const Run& r : runs)
        out << "| " << r.text << " | " << halfName(r.half) << " | " << r.wrap << " | " << r.paragraphs << " | "
            << cell(r.cp949, false) << " | " << cell(r.cp949, true) << " | " << cell(r.utf8, false) << " | "
            << cell(r.utf8, true) << " |\n";
    out << "\n| runs | paragraphs (both encodings) | rules | smart | smart below the rules | smart changed text "
           "| smart differs by encoding |\n|---|---|---|---|---|---|---|\n";
    const auto line = [&](const char* name, const std::vector<Run>& part) {
        const Totals t = total(part);
        // A group without runs gets no row, for example when the runs cover one half.
        if (t.runs == 0)
            return;
        out << "| " << name << ": " << t.runs << " | " << t.paragraphs << " | "
            << percent(t.rulesCp949 + t.rulesUtf8, t.paragraphs) << " | "
            << percent(t.smartCp949 + t.smartUtf8, t.paragraphs) << " | " << t.smartBelowRules << " | "
            << t.lawBroken << " | " << t.encodingsDiffer << " |\n";
    };
    line("development", ofHalf(runs, Half::Development));
    line("held-out", ofHalf(runs, Half::HeldOut));
    line("all", runs);
    std::vector<Run> found;
    // Must be the same words that measure puts into `wrap` for a text without a wrap, or this row
    // disappears.
    std::copy_if(runs.begin(), runs.end(), std::back_inserter(found), [](const Run& r) { return r.wrap == "as found"; });
    line("files as found", found);
    // Names in order of first appearance, so the rows per text follow the order of the runs.
    std::vector<std::string> names;
    for (const Run& r : runs)
        if (std::find(names.begin(), names.end(), r.text) == names.end())
            names.push_back(r.text);
    for (const std::string& name : names) {
        std::vector<Run> ofText;
        std::copy_if(runs.begin(), runs.end(), std::back_inserter(ofText), [&](const Run& r) { return r.text == name; });
        line(name.c_str(), ofText);
    }
}

}  // namespace corpus
