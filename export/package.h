// The documents of a book besides the archive: the chapters' XHTML layout, the package
// document (OPF), the navigation document, the NCX, the container and the style sheet.
// package.cpp also holds what epub.h offers for their text: titles and headings without the
// blanks around them, the package's date and the identifier.
#pragma once

#include "export/epub.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace epub::detail {

struct TocEntry {
    std::string label;
    std::string href;  // relative to the package document
};

std::string_view containerDocument();  // META-INF/container.xml
std::string_view styleSheet();

// "OEBPS/text/part0001.xhtml" for the first chapter file.
std::string partName(std::size_t number);

// A chapter's entry in the tables of contents; Error where it would be blank.
std::string labelOf(const Book& book, std::string_view heading);

// A chapter as XHTML files, each handed to `done` when complete: a chapter longer than
// kPartBytes continues in another file, cut at a paragraph's end.
void layOut(const Book& book, const std::string& label, std::string_view heading, std::string_view body,
            Utf8 bodyBytes, const std::function<void(std::string)>& done);

// The package document listing `parts` chapter files (partName 1 to parts) in reading order.
std::string packageDocument(const Book& book, std::size_t parts);
std::string navDocument(const Book& book, const std::vector<TocEntry>& toc);
std::string ncxDocument(const Book& book, const std::vector<TocEntry>& toc);

}  // namespace epub::detail
