// quillmend-convert: the window's conversion for many files from a terminal or a script.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace cli {

enum ExitStatus { kAllWritten = 0, kSomeFailed = 1, kUsage = 2 };

// Runs the command line (the arguments after the program name). Results go to files or to
// out; size reports to out (to err when the result itself goes to out); refusals, file
// errors and usage errors to err. Returns the exit status.
int runCompanion(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace cli
