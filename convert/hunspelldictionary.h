// The Korean Hunspell dictionary (Debian's hunspell-ko) as a quill::Dictionary.
#pragma once

#include "convert/dictionary.h"

#include <memory>
#include <mutex>
#include <string>

namespace quill {

class HunspellDictionary final : public Dictionary {
public:
    // Nothing is read until the first look-up or load(): the Korean files take about half a
    // second and 56 MB.
    HunspellDictionary(std::string affPath, std::string dicPath);
    ~HunspellDictionary() override;

    // Loads the files once; false when they cannot be read (every word is then unknown).
    bool load() const;
    bool isWord(std::string_view word, Encoding encoding) const override;

    // The system's Korean dictionary, shared; null when it is not installed.
    static const HunspellDictionary* korean();

private:
    struct Handle;
    std::string aff_;
    std::string dic_;
    mutable std::once_flag once_;
    mutable std::mutex mutex_;  // one look-up at a time: a Hunspell handle is not reentrant
    mutable std::unique_ptr<Handle> handle_;
};

}  // namespace quill
