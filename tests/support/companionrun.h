// The companion run in the test's own process, with what it printed kept apart.
#pragma once

#include "cli/companion.h"
#include "cli/messages.h"

#include <sstream>
#include <string_view>
#include <string>
#include <vector>

namespace testsupport {

struct CompanionOutcome {
    int status;
    std::string out;
    std::string err;
};

// The size report as the companion words it (in English under the tests' C locale).
inline std::string companionReport(std::string_view name, std::size_t sourceSize, std::size_t resultSize)
{
    return cli::sizeReport(name, sourceSize, resultSize).toStdString();
}

inline CompanionOutcome runCompanion(const std::vector<std::string>& arguments)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::runCompanion(arguments, out, err);
    return {status, out.str(), err.str()};
}

}  // namespace testsupport
