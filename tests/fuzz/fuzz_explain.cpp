// --explain on any text in either encoding, with the dictionary fake or none: it never crashes
// or reads out of bounds, and every break it reports comes before a line the text holds, in
// order; in UTF-8 the line ends it shows are those of that line and of the last line with text
// above it.
//
// Input: one byte of switches; one byte whose bit 0 picks UTF-8, bit 1 the dictionary fake and
// bit 2 the text form (else the rows for scripts); then the file's bytes, which go through the
// load rules of that encoding first, as the companion reads them.
#include "convert/explain.h"
#include "convert/convert.h"
#include "platform/codepage.h"
#include "tests/fuzz/fuzzinput.h"
#include "tests/support/enginediff.h"
#include "text/loadrules.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    for (std::size_t hit; (hit = text.find("\r\n", at)) != std::string_view::npos; at = hit + 2)
        lines.push_back(text.substr(at, hit - at));
    if (at < text.size())
        lines.push_back(text.substr(at));
    return lines;
}

std::vector<std::string> cells(const std::string& row)
{
    std::vector<std::string> split;
    std::size_t at = 0;
    for (std::size_t tab; (tab = row.find('\t', at)) != std::string::npos; at = tab + 1)
        split.push_back(row.substr(at, tab - at));
    split.push_back(row.substr(at));
    return split;
}

bool blank(std::string_view line)
{
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (line.substr(at, 3) == "\xE3\x80\x80")
            at += 2;
        else if (line[at] != ' ' && line[at] != '\t')
            return false;
    }
    return true;
}

std::string shown(std::string_view line)
{
    std::string s(line);
    for (char& c : s)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const quill::Options options = testsupport::optionsFromSwitches(data[0]);
    const bool utf8 = data[1] & 1;
    const bool withWords = data[1] & 2;
    const bool asText = data[1] & 4;
    const std::string raw(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::string source = utf8 ? text::applyLoadRulesUtf8(raw) : text::applyLoadRules(raw);

    quill::TextOptions text;
    text.encoding = utf8 ? quill::Encoding::Utf8 : quill::Encoding::Cp949;
    text.smart = true;
    text.dictionary = withWords ? &fuzzkit::koreanWords() : nullptr;
    std::string explained;
    // The companion's own conversion of a piece of the file to UTF-8.
    quill::explainConversion(
        source, options, text, asText ? quill::ExplainFormat::Text : quill::ExplainFormat::Tsv,
        [utf8](std::string_view piece) {
            return utf8 ? std::string(piece) : platform::fromCodePage(std::string(piece)).toStdString();
        },
        [&explained](std::string_view piece) { explained += piece; });
    if (asText)
        return 0;

    const std::vector<std::string_view> lines = linesOf(source);
    std::istringstream rows(explained);
    unsigned long previous = 0;
    for (std::string row; std::getline(rows, row);) {
        if (!row.starts_with("break\t"))
            continue;
        const std::vector<std::string> c = cells(row);
        if (c.size() < 9)
            std::abort();
        // The number of the line after the break, from 1.
        const unsigned long line = std::stoul(c[1]);
        if (line <= previous || line < 2 || line > lines.size())
            std::abort();
        previous = line;
        // The line before is the last one above with text: blank lines between are passed over.
        std::size_t before = line - 2;
        while (before > 0 && blank(lines[before]))
            --before;
        if (utf8 && (!shown(lines[before]).ends_with(c[6]) || !shown(lines[line - 1]).starts_with(c[7])))
            std::abort();
    }
    return 0;
}
