// The companion's argument parsing on any argument list: it answers every list with
// arguments or a usage error of one line of UTF-8, never crashes, and what it accepts is
// consistent: files in their given order, an output only with one file, one code-page
// character per set entry.
#include "cli/args.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The files appear among the arguments in the same order.
bool isSubsequence(const std::vector<std::string>& files, const std::vector<std::string>& arguments)
{
    std::size_t at = 0;
    for (const std::string& arg : arguments)
        if (at < files.size() && arg == files[at])
            ++at;
    return at == files.size();
}

void checkSet(const quill::CharSet& set)
{
    for (const std::string& c : set) {
        check(c.size() == 1 || c.size() == 2);
        if (c.size() == 2)
            check(std::uint8_t(c[0]) >= 0x81);
    }
}

}  // namespace

// The input is the argument list, arguments separated by NUL bytes as the system hands
// them to a program.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> arguments;
    if (size > 0) {
        arguments.emplace_back();
        for (std::size_t i = 0; i < size; ++i) {
            if (data[i] == 0)
                arguments.emplace_back();
            else
                arguments.back() += char(data[i]);
        }
    }

    const auto result = cli::parseArgs(arguments);
    if (const auto* error = std::get_if<cli::UsageError>(&result)) {
        check(!error->message.empty());
        check(error->message.find('\n') == std::string::npos);
        const QByteArray message = QByteArray::fromStdString(error->message);
        check(QString::fromUtf8(message).toUtf8() == message);
        return 0;
    }
    const cli::Args& args = std::get<cli::Args>(result);
    if (args.action != cli::Action::Convert)
        return 0;
    check(!args.files.empty());
    for (const std::string& file : args.files)
        check(!file.empty());
    check(isSubsequence(args.files, arguments));
    if (args.output) {
        check(!args.output->empty());
        check(args.files.size() == 1);
    }
    checkSet(args.options.lineEnd);
    checkSet(args.options.lineStart);

    // Parsing is a function of the list alone.
    const auto again = cli::parseArgs(arguments);
    const auto* second = std::get_if<cli::Args>(&again);
    check(second && second->files == args.files && second->output == args.output
          && second->options.lineEnd == args.options.lineEnd
          && second->options.lineStart == args.options.lineStart);
    return 0;
}
