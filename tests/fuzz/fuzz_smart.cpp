// The cut-aware mode on any text in either encoding: it never crashes or reads out of bounds,
// and on UTF-8 text with the middle dot off it changes only blanks (full-width ones, which may
// indent, included), tabs and line breaks, whatever it decides. (In code page 949 a blank can
// be the second byte of a character, so there the bytes give no such simple check.)
//
// Input: one byte of switches, one byte whose low bit picks UTF-8, then the file's bytes,
// which go through the load rules of that encoding first, as the panes hold them. In UTF-8
// the bytes FE and FF, which no UTF-8 text holds, stand for four-byte characters (a Hanja
// word character and an emoji), which random bytes would hardly ever form.
#include "convert/textconvert.h"
#include "tests/fuzz/fuzzinput.h"
#include "tests/support/enginediff.h"
#include "text/loadrules.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// UTF-8 text less its blanks, tabs, vertical tabs (the rules mark with them), line breaks and
// full-width blanks. No byte of a multi-byte sequence is ASCII, so dropping those bytes
// never splits a character.
std::string content(std::string_view text)
{
    std::string kept;
    for (char b : text)
        if (b != ' ' && b != '\t' && b != '\v' && b != '\r' && b != '\n')
            kept += b;
    for (std::size_t at; (at = kept.find("\xE3\x80\x80")) != std::string::npos;)
        kept.erase(at, 3);
    return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    quill::Options options = testsupport::optionsFromSwitches(data[0]);
    options.markJoins = false;
    const bool utf8 = data[1] & 1;
    std::string raw(reinterpret_cast<const char*>(data) + 2, size - 2);
    if (utf8) {
        std::string wide;
        for (char b : raw)
            wide += b == '\xFE' ? std::string("\xF0\xA0\xAE\xB7") : b == '\xFF' ? std::string("\xF0\x9F\x98\x80") : std::string(1, b);
        raw = wide;
    }
    const std::string source = utf8 ? text::applyLoadRulesUtf8(raw) : text::applyLoadRules(raw);

    quill::TextOptions text;
    text.encoding = utf8 ? quill::Encoding::Utf8 : quill::Encoding::Cp949;
    text.smart = true;
    text.dictionary = &fuzzkit::koreanWords();
    const quill::Conversion c = quill::convertText(source, options, text);
    if (utf8 && c.ok() && content(c.result) != content(source))
        std::abort();
    return 0;
}
