// The command line of the e-book export (--epub, --chapters and their options), apart from
// the text conversion's options.
#pragma once

#include "cli/args.h"

#include <optional>
#include <string>

namespace cli {

bool isBookOption(const std::string& name);  // an e-book option that takes a value

// Takes the value of such an option; a usage error for a pattern that does not compile or a
// value that is not UTF-8.
std::optional<UsageError> setBookOption(Args& args, const std::string& name, const std::string& value);

// The e-book options that make no sense with the rest of the command line.
std::optional<UsageError> checkBookOptions(const Args& args);

// Their lines of --help.
std::string bookUsageText();

}  // namespace cli
