/*
 * Copies each word into a hash set, so lookups compare bytes and ignore the encoding.
 */
#include "testkit/wordlist.h"

namespace testkit {

WordList::WordList(std::initializer_list<std::string_view> words)
{
    for (std::string_view w : words)
        words_.emplace(w);
}

bool WordList::isWord(std::string_view word, quill::Encoding) const
{
    return words_.count(std::string(word)) > 0;
}

}  // namespace testkit
