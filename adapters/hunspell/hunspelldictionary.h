// The Korean Hunspell dictionary (Debian's hunspell-ko) as a quill::Dictionary.
#pragma once

#include "smart/dictionary.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quill {

class HunspellDictionary final : public Dictionary {
public:
    // Nothing is read until the first look-up or load(): the Korean files take about half a
    // second and 56 MB.
    HunspellDictionary(std::string affPath, std::string dicPath);
    ~HunspellDictionary() override;

    // Loads the files once; false when they cannot be read or do not know the commonest
    // Korean words (a .dic missing, empty or damaged): every word is then unknown, so the
    // file's own words decide.
    bool load() const;
    enum class State { NotRead, Loaded, Unreadable };
    State state() const { return state_.load(); }
    bool isWord(std::string_view word, Encoding encoding) const override;

    const std::string& affPath() const { return aff_; }

    // False in a build without Hunspell: korean() then never finds a dictionary.
    static bool supported();

    // Where the Korean dictionary is looked for, as hunspell(1) does: the folders of DICPATH
    // (given here, split at ':', ';' on Windows), then the usual system folders.
    static std::vector<std::string> searchFolders(const char* dicpath);
    // The first folder with ko_KR.aff or ko.aff: that file and the .dic beside it.
    static std::optional<std::pair<std::string, std::string>> findKorean(const char* dicpath);

    // The Korean dictionary that DICPATH and the system folders give now, shared by every
    // caller; null when there is none.
    static const HunspellDictionary* korean();

private:
    struct Handle;
    std::string aff_;
    std::string dic_;
    mutable std::once_flag once_;
    mutable std::mutex mutex_;  // one look-up at a time: a Hunspell handle is not reentrant
    mutable std::unique_ptr<Handle> handle_;
    mutable std::atomic<State> state_{State::NotRead};
};

}  // namespace quill
