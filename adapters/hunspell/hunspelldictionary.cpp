#include "adapters/hunspell/hunspelldictionary.h"

#ifdef QUILLMEND_HUNSPELL
#include <hunspell/hunspell.h>
#include <iconv.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace quill {

#ifdef QUILLMEND_HUNSPELL
struct HunspellDictionary::Handle {
    Hunhandle* hunspell = nullptr;
    iconv_t fromCp949 = reinterpret_cast<iconv_t>(-1);
    ~Handle()
    {
        if (hunspell)
            Hunspell_destroy(hunspell);
        if (fromCp949 != reinterpret_cast<iconv_t>(-1))
            iconv_close(fromCp949);
    }
};

#else
struct HunspellDictionary::Handle {};
#endif

HunspellDictionary::HunspellDictionary(std::string affPath, std::string dicPath)
    : aff_(std::move(affPath)), dic_(std::move(dicPath))
{
}

HunspellDictionary::~HunspellDictionary() = default;

#ifdef QUILLMEND_HUNSPELL

namespace {

// Words every Korean dictionary knows; a dictionary that knows too few of them was not read
// (Hunspell itself takes a missing or damaged .dic as an empty one).
constexpr const char* kCommonWords[] = {"사람", "나라", "하늘", "어머니", "학교", "우리", "물", "사랑"};

bool knowsCommonWords(Hunhandle* hunspell)
{
    int known = 0;
    for (const char* word : kCommonWords)
        known += Hunspell_spell(hunspell, word) != 0;
    return known * 2 >= int(std::size(kCommonWords));
}

}  // namespace

bool HunspellDictionary::load() const
{
    std::call_once(once_, [this] {
        std::error_code ec;
        if (std::filesystem::is_regular_file(aff_, ec) && std::filesystem::is_regular_file(dic_, ec)) {
            auto h = std::make_unique<Handle>();
            h->hunspell = Hunspell_create(aff_.c_str(), dic_.c_str());
            h->fromCp949 = iconv_open("UTF-8", "CP949");
            if (h->hunspell && knowsCommonWords(h->hunspell))
                handle_ = std::move(h);
        }
        state_ = handle_ ? State::Loaded : State::Unreadable;
    });
    return handle_ != nullptr;
}

bool HunspellDictionary::isWord(std::string_view word, Encoding encoding) const
{
    if (!load() || word.empty())
        return false;
    std::string utf8;
    std::lock_guard lock(mutex_);
    if (encoding == Encoding::Cp949) {
        if (handle_->fromCp949 == reinterpret_cast<iconv_t>(-1))
            return false;
        utf8.resize(word.size() * 2 + 4);
        std::string in(word);
        char* inp = in.data();
        std::size_t inLeft = in.size();
        char* outp = utf8.data();
        std::size_t outLeft = utf8.size();
        iconv(handle_->fromCp949, nullptr, nullptr, nullptr, nullptr);
        if (iconv(handle_->fromCp949, &inp, &inLeft, &outp, &outLeft) == static_cast<std::size_t>(-1))
            return false;
        utf8.resize(utf8.size() - outLeft);
    } else {
        utf8.assign(word);
    }
    return Hunspell_spell(handle_->hunspell, utf8.c_str()) != 0;
}

bool HunspellDictionary::supported()
{
    return true;
}

#else

// Built without Hunspell: the cut-aware mode decides from the file's own words.
bool HunspellDictionary::load() const
{
    state_ = State::Unreadable;
    return false;
}

bool HunspellDictionary::isWord(std::string_view, Encoding) const
{
    return false;
}

bool HunspellDictionary::supported()
{
    return false;
}

#endif

std::vector<std::string> HunspellDictionary::searchFolders(const char* dicpath)
{
#ifdef _WIN32
    constexpr char kSeparator = ';';
    const char* const kSystem[] = {"C:\\Hunspell"};
#else
    constexpr char kSeparator = ':';
    const char* const kSystem[] = {"/usr/share/hunspell", "/usr/share/myspell", "/usr/share/myspell/dicts",
                                   "/Library/Spelling"};
#endif
    std::vector<std::string> folders;
    for (std::string_view rest = dicpath ? dicpath : ""; !rest.empty();) {
        const std::size_t end = std::min(rest.find(kSeparator), rest.size());
        if (end > 0)
            folders.emplace_back(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    folders.insert(folders.end(), std::begin(kSystem), std::end(kSystem));
    return folders;
}

std::optional<std::pair<std::string, std::string>> HunspellDictionary::findKorean(const char* dicpath)
{
    for (const std::string& folder : searchFolders(dicpath)) {
        for (const char* name : {"ko_KR", "ko"}) {
            const std::filesystem::path base = std::filesystem::path(folder) / name;
            std::error_code ec;
            // The .aff decides, as for Hunspell: a .dic beside it that cannot be read is
            // reported, not skipped for another folder's.
            if (std::filesystem::is_regular_file(base.string() + ".aff", ec))
                return std::pair{base.string() + ".aff", base.string() + ".dic"};
        }
    }
    return std::nullopt;
}

const HunspellDictionary* HunspellDictionary::korean()
{
    if (!supported())
        return nullptr;
    const auto files = findKorean(std::getenv("DICPATH"));
    if (!files)
        return nullptr;
    // One per pair of files, kept for the whole run: a dictionary is read once.
    static std::mutex mutex;
    static std::map<std::pair<std::string, std::string>, std::unique_ptr<HunspellDictionary>> found;
    std::lock_guard lock(mutex);
    auto& dictionary = found[*files];
    if (!dictionary)
        dictionary = std::make_unique<HunspellDictionary>(files->first, files->second);
    return dictionary.get();
}

}  // namespace quill
