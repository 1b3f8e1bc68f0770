/*
 * Builds the progress and size texts from plain counts. sizeReport takes its three figures from
 * sizeFigures, which scales both sizes by one unit and passes each number through formatFixed2.
 * The progress title takes a percentage as given, so a caller computes it first, for instance with
 * progressPercent. No state is kept between calls.
 */
#include "rules/rules.h"

#include <cmath>
#include <cstdio>

namespace quill {

// Rounds up: step 1 of 45 gives (100 + 44) / 45 = 3, so a run with its first step done shows at
// least 1.
int progressPercent(int counter, int total)
{
    if (total <= 0)
        return 100;
    return static_cast<int>((static_cast<long long>(counter) * 100 + total - 1) / total);
}

std::string progressTitleSuffix(std::string_view name, int percent)
{
    std::string s = ": [";
    s.append(name);
    s += "] 변환중 ";
    s += std::to_string(percent);
    s += '%';
    return s;
}

std::string formatFixed2(double value)
{
    if (!std::isfinite(value))
        return value != value ? "NAN" : (value < 0 ? "-INF" : "INF");
    // The exact decimal expansion of the double, then halves rounded away from zero.
    char buf[400];
    // The largest double has 309 integer digits, so 340 characters and the terminator fit.
    std::snprintf(buf, sizeof buf, "%.30f", std::fabs(value));
    std::string digits(buf);
    const std::size_t dot = digits.find('.');
    std::string intPart = digits.substr(0, dot);
    std::string frac = digits.substr(dot + 1, 2);
    const bool roundUp = digits[dot + 3] >= '5';
    std::string number = intPart + frac;  // scaled by 100
    if (roundUp) {
        int i = static_cast<int>(number.size()) - 1;
        // Carries through nines: 9.999 gives "999", then "000", then "1000", printed as 10.00.
        while (i >= 0 && number[i] == '9')
            number[i--] = '0';
        if (i < 0)
            number.insert(number.begin(), '1');
        else
            ++number[i];
    }
    std::string result = number.substr(0, number.size() - 2) + "." + number.substr(number.size() - 2);
    // Keeps -0.001 from printing as -0.00.
    const bool zero = result.find_first_not_of("0.") == std::string::npos;
    return (value < 0 && !zero) ? "-" + result : result;
}

SizeFigures sizeFigures(std::size_t sourceSize, std::size_t resultSize)
{
    static const char* const units[] = {"Byte", "Kb", "Mb", "Gb", "Tb"};
    double src = static_cast<double>(sourceSize);
    double res = static_cast<double>(resultSize);
    int k = 0;
    // The source alone picks the unit, so 3000 and 1500 print as 2.93Kb and 1.46Kb; exactly 1024
    // stays in Byte.
    while (src > 1024.0 && k < 4) {
        src /= 1024.0;
        res /= 1024.0;
        ++k;
    }
    const double saved = sourceSize == 0
        ? 0.0
        : 100.0 - 100.0 * static_cast<double>(resultSize) / static_cast<double>(sourceSize);
    return {formatFixed2(src) + units[k], formatFixed2(res) + units[k], formatFixed2(saved)};
}

std::string sizeReport(std::string_view name, std::size_t sourceSize, std::size_t resultSize)
{
    const SizeFigures f = sizeFigures(sourceSize, resultSize);
    std::string s = "[";
    s.append(name);
    s += "] : " + f.source + " > " + f.result + ", " + f.saved + "% 용량상 절약";
    return s;
}

}  // namespace quill
