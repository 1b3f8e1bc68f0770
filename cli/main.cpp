// quillmend-convert [OPTIONS] FILE...
#include "cli/companion.h"

#include <iostream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char* argv[])
{
#ifdef _WIN32
    // Results are bytes: no CR may be added before an LF.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return cli::runCompanion(arguments, std::cout, std::cerr);
}
