// The companion run in the test's own process, with what it printed kept apart.
#pragma once

#include "cli/companion.h"

#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

struct CompanionOutcome {
    int status;
    std::string out;
    std::string err;
};

inline CompanionOutcome runCompanion(const std::vector<std::string>& arguments)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::runCompanion(arguments, out, err);
    return {status, out.str(), err.str()};
}

}  // namespace testsupport
