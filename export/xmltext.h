// The escaping every document of a book goes through: UTF-8 as XML character data and
// attribute values (the functions themselves are declared in epub.h).
#pragma once

#include "export/epub.h"

#include <string>
#include <string_view>

namespace epub::detail {

// appendXmlText and appendXmlAttribute into a string of their own.
std::string xml(std::string_view text);
std::string attribute(std::string_view text);

}  // namespace epub::detail
