// A dictionary of a few words, standing in for Hunspell where a test or a fuzzer needs the
// cut-aware mode to know some words and nothing else.
#pragma once

#include "smart/dictionary.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_set>

namespace testkit {

// A fixed list of words, compared byte for byte in whatever encoding they were given.
class WordList final : public quill::Dictionary {
public:
    WordList(std::initializer_list<std::string_view> words);
    bool isWord(std::string_view word, quill::Encoding encoding) const override;

private:
    std::unordered_set<std::string> words_;
};

}  // namespace testkit
