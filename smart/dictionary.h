// Korean word knowledge for joining lines cut inside a word. Plain C++.
#pragma once

#include "text/encoding.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_set>

namespace quill {

class Dictionary {
public:
    virtual ~Dictionary() = default;
    // True when `word`, in `encoding` (code page 949 or UTF-8), is a word form the dictionary
    // accepts. Called from one thread at a time per conversion; may be slow the first time.
    virtual bool isWord(std::string_view word, Encoding encoding) const = 0;
};

// A fixed list of words, compared byte for byte in whatever encoding they were given.
class WordList final : public Dictionary {
public:
    WordList(std::initializer_list<std::string_view> words);
    bool isWord(std::string_view word, Encoding encoding) const override;

private:
    std::unordered_set<std::string> words_;
};

}  // namespace quill
