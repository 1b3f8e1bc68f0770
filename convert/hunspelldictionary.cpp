#include "convert/hunspelldictionary.h"

#include <hunspell/hunspell.h>
#include <iconv.h>

#include <filesystem>

namespace quill {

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

HunspellDictionary::HunspellDictionary(std::string affPath, std::string dicPath)
    : aff_(std::move(affPath)), dic_(std::move(dicPath))
{
}

HunspellDictionary::~HunspellDictionary() = default;

bool HunspellDictionary::load() const
{
    std::call_once(once_, [this] {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(aff_, ec) || !std::filesystem::is_regular_file(dic_, ec))
            return;
        auto h = std::make_unique<Handle>();
        h->hunspell = Hunspell_create(aff_.c_str(), dic_.c_str());
        h->fromCp949 = iconv_open("UTF-8", "CP949");
        if (h->hunspell)
            handle_ = std::move(h);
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

const HunspellDictionary* HunspellDictionary::korean()
{
    static const std::unique_ptr<HunspellDictionary> dictionary = []() -> std::unique_ptr<HunspellDictionary> {
        for (const char* base : {"/usr/share/hunspell/ko_KR", "/usr/share/hunspell/ko"}) {
            const std::string aff = std::string(base) + ".aff";
            std::error_code ec;
            if (std::filesystem::is_regular_file(aff, ec))
                return std::make_unique<HunspellDictionary>(aff, std::string(base) + ".dic");
        }
        return nullptr;
    }();
    return dictionary.get();
}

}  // namespace quill
