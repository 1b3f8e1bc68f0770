// Whether bytes are a well-formed XML 1.0 document in UTF-8, as the book's documents must be:
// every character one XML allows, elements nested and closed, attributes quoted, every & a
// reference. Enough of XML for what the writer makes (no DTD beyond a bare DOCTYPE, no
// entities of its own); plain C++, so that a fuzz target can use it too.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

namespace xmlcheck {

// The character at `at` and its length in bytes; length 0 where the bytes are no UTF-8.
struct Char {
    std::uint32_t code = 0;
    std::size_t length = 0;
};

// `at` must be below s.size(), as the first byte is read unchecked. The lead byte gives the length
// and the top bits of the value, and each further byte adds six bits: EA B0 80 goes 0xA, 0x2B0,
// 0xAC00.
inline Char charAt(std::string_view s, std::size_t at)
{
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[at + k]); };
    // The bounds test comes before the read, so a sequence cut off by the end of the text yields
    // length 0 instead of reading past it.
    const auto cont = [&](std::size_t k) { return at + k < s.size() && (b(k) & 0xC0) == 0x80; };
    const unsigned char c = b(0);
    if (c < 0x80)
        return {c, 1};
    // C0 and C1 could only begin overlong two-byte forms, so two-byte leads start at C2 and the
    // overlong test below needs only lengths 3 and 4.
    std::size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    std::uint32_t code = n == 2 ? c & 0x1Fu : n == 3 ? c & 0x0Fu : c & 0x07u;
    for (std::size_t k = 1; k < n; ++k) {
        if (!cont(k))
            return {};
        code = (code << 6) | (b(k) & 0x3Fu);
    }
    // A value must need its length: E0 9F BF gives 0x7FF, which fits in two bytes, and is refused.
    const bool overlong = (n == 3 && code < 0x800) || (n == 4 && code < 0x10000);
    if (n == 0 || overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {};
    return {code, n};
}

inline bool isXmlChar(std::uint32_t c)
{
    // Leaves out the other control characters, the surrogates, and U+FFFE and U+FFFF.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

inline bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Names of ASCII letters, digits and - . _ : and any character past ASCII, which is looser
// than XML's list but all the writer needs.
inline bool isNameChar(char c, bool first)
{
    // Plain char may be signed, and then a byte past ASCII would compare as negative.
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || c == '_' || c == ':'
        || (!first && ((u >= '0' && u <= '9') || c == '-' || c == '.'));
}

// A single cursor, i_, moves forward through the text. Steps that can fail with a message return
// it as a string, empty for success, and the first message ends the run. The text is only viewed,
// so it must outlive the parser.
class Parser {
public:
    explicit Parser(std::string_view s) : s_(s) {}

    // The cursor is not rewound, so a parser is good for one call.
    std::string run()
    {
        // Encoding and characters are checked over the whole text first. The parsing after it can
        // then go byte by byte: in valid UTF-8 no byte of a longer character equals an ASCII mark
        // such as < or &.
        for (std::size_t at = 0; at < s_.size();) {
            const Char c = charAt(s_, at);
            if (c.length == 0)
                return "bytes that are no UTF-8 at " + std::to_string(at);
            if (!isXmlChar(c.code))
                return "character U+" + hex(c.code) + " at " + std::to_string(at);
            at += c.length;
        }
        if (s_.starts_with("<?xml")) {
            if (!skipPast("?>"))
                return fault("an unclosed XML declaration");
        }
        std::string error;
        miscellany(true);
        // An end tag is refused here because element() compares an end tag with the innermost open
        // element, and at the start there is none.
        if (!at('<') || s_.substr(i_).starts_with("</"))
            return fault("no root element");
        if (!(error = element()).empty())
            return error;
        miscellany(false);
        if (i_ != s_.size())
            return fault("text after the root element");
        return "";
    }

private:
    static std::string hex(std::uint32_t v)
    {
        std::string out;
        // Digits come out lowest first and are inserted in front: 0x1F gives "F", then "1F".
        // Testing at the bottom makes zero print as "0".
        do {
            out.insert(out.begin(), "0123456789ABCDEF"[v & 15]);
            v >>= 4;
        } while (v);
        return out;
    }

    std::string fault(const std::string& what) const { return what + " at " + std::to_string(i_); }
    bool at(char c) const { return i_ < s_.size() && s_[i_] == c; }
    // On failure the cursor stays put, so the caller can report the place where the unclosed
    // construct begins.
    bool skipPast(std::string_view end)
    {
        const std::size_t found = s_.find(end, i_);
        if (found == std::string_view::npos)
            return false;
        i_ = found + end.size();
        return true;
    }
    void spaces()
    {
        while (i_ < s_.size() && isSpace(s_[i_]))
            ++i_;
    }

    // Blanks, comments and processing instructions; before the root, one DOCTYPE.
    void miscellany(bool doctype)
    {
        while (true) {
            spaces();
            const std::string_view rest = s_.substr(i_);
            // An unclosed comment fails this condition and ends the loop with the cursor on its
            // '<'. Before the root, element() then reports it; after the root, run() finds text
            // left over.
            if (rest.starts_with("<!--") && skipPast("-->"))
                continue;
            if (rest.starts_with("<?") && skipPast("?>"))
                continue;
            if (doctype && rest.starts_with("<!DOCTYPE") && skipPast(">")) {
                // Cleared so that a second DOCTYPE is not skipped.
                doctype = false;
                continue;
            }
            return;
        }
    }

    // Takes the longest run of name characters. With none it returns false, leaves the cursor
    // alone and empties `out`.
    bool name(std::string& out)
    {
        const std::size_t from = i_;
        while (i_ < s_.size() && isNameChar(s_[i_], i_ == from))
            ++i_;
        out.assign(s_.substr(from, i_ - from));
        return i_ > from;
    }

    // At '&': a reference to one of XML's five entities or to a character XML allows.
    std::string reference()
    {
        // The limit keeps a stray & from pairing with a distant semicolon. It also leaves at most
        // 11 characters between the two, so ten decimal or nine hexadecimal digits, which cannot
        // overflow the 64-bit sum below.
        const std::size_t end = s_.find(';', i_);
        if (end == std::string_view::npos || end - i_ > 12)
            return fault("a bare &");
        const std::string_view body = s_.substr(i_ + 1, end - i_ - 1);
        if (body == "amp" || body == "lt" || body == "gt" || body == "quot" || body == "apos") {
            i_ = end + 1;
            return "";
        }
        // Two characters are needed before body[1] may be read; "&#;" stops here.
        if (body.size() < 2 || body[0] != '#')
            return fault("an unknown entity");
        const bool hexadecimal = body[1] == 'x';
        const std::string_view digits = body.substr(hexadecimal ? 2 : 1);
        if (digits.empty())
            return fault("an empty character reference");
        std::uint64_t code = 0;
        for (const char d : digits) {
            // Setting bit 0x20 folds upper case onto lower, so 'A' and 'a' both give 10.
            const int v = d >= '0' && d <= '9' ? d - '0'
                        : hexadecimal && (d | 0x20) >= 'a' && (d | 0x20) <= 'f' ? (d | 0x20) - 'a' + 10
                                                                              : -1;
            if (v < 0)
                return fault("a bad character reference");
            code = code * (hexadecimal ? 16 : 10) + std::uint64_t(v);
        }
        // The range is tested before narrowing to 32 bits: &#x100000041; would otherwise pass as
        // 0x41, the letter A.
        if (code > 0x10FFFF || !isXmlChar(std::uint32_t(code)))
            return fault("a reference to a character XML forbids");
        i_ = end + 1;
        return "";
    }

    // At '<' of a start tag: the element, its content and its end tag.
    std::string element()
    {
        // Names of the elements still open, innermost last. Keeping them here instead of recursing
        // means deep nesting does not use up the call stack.
        std::vector<std::string> open;
        std::string error;
        // The test is at the bottom because nothing is open before the root's start tag has been
        // read. A self-closing root leaves the list empty and ends the loop after one pass.
        do {
            // The longer openings are tested before the plain '<' further down, which would match
            // them all.
            if (s_.substr(i_).starts_with("</")) {
                i_ += 2;
                std::string closing;
                // The loop goes on only while something is open, so back() is valid here. For
                // <a><b></a> it is "b", and the closing "a" is refused.
                if (!name(closing) || closing != open.back())
                    return fault("an end tag that does not match <" + open.back() + ">");
                spaces();
                if (!at('>'))
                    return fault("an unclosed end tag");
                ++i_;
                open.pop_back();
            } else if (s_.substr(i_).starts_with("<!--")) {
                if (!skipPast("-->"))
                    return fault("an unclosed comment");
            } else if (s_.substr(i_).starts_with("<![CDATA[")) {
                if (!skipPast("]]>"))
                    return fault("an unclosed CDATA section");
            } else if (s_.substr(i_).starts_with("<?")) {
                if (!skipPast("?>"))
                    return fault("an unclosed processing instruction");
            } else if (at('<')) {
                ++i_;
                std::string tag;
                if (!name(tag))
                    return fault("a tag without a name");
                if (!(error = attributes()).empty())
                    return error;
                if (s_.substr(i_).starts_with("/>")) {
                    i_ += 2;
                } else if (at('>')) {
                    ++i_;
                    open.push_back(tag);
                } else {
                    return fault("an unclosed start tag <" + tag + ">");
                }
            } else if (at('&')) {
                if (!(error = reference()).empty())
                    return error;
            } else if (s_.substr(i_).starts_with("]]>")) {
                return fault("]]> in text");
            } else if (i_ < s_.size()) {
                // Ordinary content moves on a byte at a time, even inside a longer character.
                ++i_;
            } else {
                return fault("the end, inside <" + open.back() + ">");
            }
        } while (!open.empty());
        return "";
    }

    std::string attributes()
    {
        std::set<std::string> seen;
        while (true) {
            // Compared after skipping blanks, to require one before each attribute: in a="1"b="2"
            // the cursor has not moved when b is reached. The end of the tag is tested first,
            // since it needs no blank.
            const std::size_t before = i_;
            spaces();
            if (at('>') || s_.substr(i_).starts_with("/>"))
                return "";
            if (i_ == before)
                return fault("no blank before an attribute");
            std::string attribute;
            if (!name(attribute))
                return fault("an attribute without a name");
            // The set lives for one tag, so only a name repeated within that tag is refused.
            if (!seen.insert(attribute).second)
                return fault("attribute " + attribute + " twice");
            spaces();
            if (!at('='))
                return fault("an attribute without a value");
            ++i_;
            spaces();
            if (!at('"') && !at('\''))
                return fault("an unquoted attribute value");
            // The value ends at the same kind of quote that opened it; the other kind may stand
            // inside.
            const char quote = s_[i_++];
            while (!at(quote)) {
                // at() is false at the end of the text, so without the bounds test an unclosed
                // value would loop for ever.
                if (i_ >= s_.size() || at('<'))
                    return fault("an unclosed attribute value");
                if (at('&')) {
                    if (const std::string error = reference(); !error.empty())
                        return error;
                } else {
                    ++i_;
                }
            }
            ++i_;
        }
    }

    std::string_view s_;
    // Byte offset of the next unread byte, and the place that fault() reports.
    std::size_t i_ = 0;
};

}  // namespace xmlcheck

// "" for a well-formed document, else what is wrong and where.
inline std::string xmlFault(std::string_view document)
{
    return xmlcheck::Parser(document).run();
}

}  // namespace testsupport
