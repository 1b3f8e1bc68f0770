// What the fuzz targets share: the input read as a stream of choices, and a few Korean
// words for the cut-aware mode's dictionary.
#pragma once

#include "convert/convert.h"
#include "testkit/wordlist.h"

#include <algorithm>
#include <string_view>

namespace fuzzkit {

// Reads the fuzzer's bytes front to back; past the end every byte reads as 0.
class Input {
public:
    explicit Input(std::string_view data) : data_(data) {}

    unsigned char byte()
    {
        if (data_.empty())
            return 0;
        const auto b = static_cast<unsigned char>(data_.front());
        data_.remove_prefix(1);
        return b;
    }

    std::string_view take(std::size_t n)
    {
        n = std::min(n, data_.size());
        const std::string_view part = data_.substr(0, n);
        data_.remove_prefix(n);
        return part;
    }

    // A set of up to seven marks of up to three bytes each, or the defaults.
    quill::CharSet charSet(const quill::CharSet& defaults)
    {
        const unsigned char head = byte();
        if (head == 0xFF)
            return defaults;
        quill::CharSet set;
        for (int n = head % 8; n > 0; --n)
            set.emplace_back(take(byte() % 4));
        return set;
    }

    std::string_view rest() const { return data_; }

private:
    std::string_view data_;
};

// "가나" and "사람" in UTF-8 and in code page 949, so the dictionary's answers vary.
inline const testkit::WordList& koreanWords()
{
    static const testkit::WordList words{"\xEA\xB0\x80\xEB\x82\x98", "\xEC\x82\xAC\xEB\x9E\x8C", "\xB0\xA1\xB3\xAA",
                                       "\xBB\xE7\xB6\xF7"};
    return words;
}

}  // namespace fuzzkit
