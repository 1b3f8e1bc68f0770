#include "resources/version.h"

namespace quill {
namespace {

std::string_view trimEnd(std::string_view s)
{
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

std::string versionValue(std::string_view record, std::string_view table, std::string_view name)
{
    bool inTable = false;
    while (!record.empty()) {
        const std::size_t eol = record.find('\n');
        const std::string_view line = trimEnd(record.substr(0, eol));
        record = eol == std::string_view::npos ? std::string_view{} : record.substr(eol + 1);

        if (line.starts_with("BLOCK ")) {
            inTable = line.substr(6) == table;
        } else if (line == "END") {
            inTable = false;
        } else if (inTable && line.starts_with(name)
                   && (line.size() == name.size() || line[name.size()] == ' ')) {
            std::string_view value = line.size() > name.size() ? line.substr(name.size() + 1) : "";
            return std::string(value.substr(0, value.find('\0')));
        }
    }
    return {};
}

std::string fileVersion(std::string_view record)
{
    return versionValue(record, "041203B5", "FileVersion");
}

}  // namespace quill
