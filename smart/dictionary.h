// Korean word knowledge for joining lines cut inside a word. Plain C++.
#pragma once

#include "text/encoding.h"

#include <string_view>

namespace quill {

class Dictionary {
public:
    virtual ~Dictionary() = default;
    // True when `word`, in `encoding` (code page 949 or UTF-8), is a word form the dictionary
    // accepts. Called from one thread at a time per conversion; may be slow the first time.
    virtual bool isWord(std::string_view word, Encoding encoding) const = 0;
};

}  // namespace quill
