// quillmend-novelgen SIZE FILE [SEED]: writes a generated novel of SIZE bytes (suffix K or M
// for 1024 or 1024 * 1024) to FILE.
#include "testkit/novelgen.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char* argv[])
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "Usage: quillmend-novelgen SIZE[K|M] FILE [SEED]\n");
        return 2;
    }
    char* end = nullptr;
    unsigned long long size = std::strtoull(argv[1], &end, 10);
    const std::string unit = end;
    if (end == argv[1] || !(unit.empty() || unit == "K" || unit == "M")) {
        std::fprintf(stderr, "quillmend-novelgen: SIZE must be a number of bytes, optionally with K or M\n");
        return 2;
    }
    size <<= unit == "K" ? 10 : unit == "M" ? 20 : 0;
    const auto seed = argc == 4 ? std::uint32_t(std::strtoul(argv[3], nullptr, 10)) : 949u;

    const std::string text = testkit::generateNovel(std::size_t(size), seed);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(text.data(), std::streamsize(text.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "quillmend-novelgen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
