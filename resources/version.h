// The version record compiled into the programs, and the FileVersion lookup.
#pragma once

#include <string>
#include <string_view>

namespace quill {

// The record of resources/version.txt.in with the project version filled in (UTF-8).
std::string_view embeddedVersionRecord();

// A value of the string table with the given key ("041203B5"), up to its first NUL;
// empty when the record, the table or the value is missing.
std::string versionValue(std::string_view record, std::string_view table, std::string_view name);

// FileVersion of the "041203B5" table, or empty.
std::string fileVersion(std::string_view record);

}  // namespace quill
