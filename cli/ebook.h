// The companion's e-book commands for one file: --chapters lists the headings found,
// --epub writes the book. Both read the file as the text conversion does.
#pragma once

#include "cli/args.h"
#include "convert/convert.h"

#include <ostream>
#include <string>

namespace cli {

// Prints one line per chapter: its line number (1-based), a tab and its heading (UTF-8),
// with the file's name and a tab first when several files are listed. False when the file
// cannot be read.
bool listChapters(const std::string& argument, const Args& args, std::ostream& out, std::ostream& err);

// Writes "[S]" + name + ".epub" beside the file (or to -o), completely or not at all. The
// dictionary serves --smart. False, with the reason on err, when nothing was written.
bool writeEpub(const std::string& argument, const Args& args, const quill::Dictionary* dictionary,
               std::ostream& out, std::ostream& err);

}  // namespace cli
