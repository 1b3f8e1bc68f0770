// quillmend-bench-engine: the fast engine (returning its result, and writing it into a fresh
// buffer) against the pass-by-pass engine and against a plain copy of the text into a fresh
// buffer, with the default options, on generated novels of 1, 10 and 50 MB. They run in
// turn, so a busy machine slows them alike. Figures only.
//
//   quillmend-bench-engine [RUNS]            all sizes; RUNS of the fast engine and the copy
//   quillmend-bench-engine --only WHAT MB    one run of fast, into, reference or copy, for
//                                            /usr/bin/time -v to measure its peak memory
#include "convert/convert.h"
#include "bench/novelgen.h"
#include "convert/reference.h"
#include "bench/stagetimer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr std::size_t kMiB = 1024 * 1024;

// Keeps the compiler from dropping a result nobody reads.
void keep(const std::string& s)
{
#if defined(__GNUC__)
    asm volatile("" : : "r"(s.data()) : "memory");
#else
    static volatile char sink;
    if (!s.empty())
        sink = s[s.size() / 2];
#endif
}

struct Sample {
    double cpu;
    double wall;
};

template <typename Work>
Sample measure(Work work)
{
    const double cpu = bench::cpuSeconds();
    const auto wall = std::chrono::steady_clock::now();
    work();
    return {bench::cpuSeconds() - cpu, std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count()};
}

struct Figures {
    std::vector<double> cpu;
    std::vector<double> wall;

    void add(Sample s)
    {
        cpu.push_back(s.cpu);
        wall.push_back(s.wall);
    }
    double cpuMedian() const { return bench::median(cpu); }
    double wallMedian() const { return bench::median(wall); }
};

void copyText(const std::string& text)
{
    const std::string copy(text);
    keep(copy);
}

void runFast(const std::string& text)
{
    keep(quill::convert(text, quill::Options{}).result);
}

// Into a buffer as the window can give it: fresh, and not zeroed first.
void runInto(const std::string& text)
{
    const quill::Options options;
    const std::unique_ptr<char[]> buffer(new char[quill::resultCapacity(text, options)]);
    const quill::Written w = quill::convertInto(text, options, buffer.get());
    keep(std::string(buffer.get(), std::min<std::size_t>(w.size, 1)));
}

void runReference(const std::string& text)
{
    keep(quill::reference::convert(text, quill::Options{}).result);
}

void print(const char* what, const Figures& f, double mb)
{
    const auto [cpuMin, cpuMax] = std::minmax_element(f.cpu.begin(), f.cpu.end());
    const auto [wallMin, wallMax] = std::minmax_element(f.wall.begin(), f.wall.end());
    std::printf("  %-10s CPU %9.1f ms (%7.1f .. %7.1f)   wall %9.1f ms (%7.1f .. %7.1f)   %7.0f MB/s  n=%zu\n",
                what, f.cpuMedian() * 1e3, *cpuMin * 1e3, *cpuMax * 1e3, f.wallMedian() * 1e3,
                *wallMin * 1e3, *wallMax * 1e3, mb / f.cpuMedian(), f.cpu.size());
}

void compare(std::size_t mb, int runs, int referenceRuns)
{
    const std::string text = bench::generateNovel(mb * kMiB);
    Figures copy;
    Figures fast;
    Figures into;
    Figures reference;
    runFast(text);  // the first run pays for faulting in the code and the allocator's arenas
    for (int i = 0; i < runs; ++i) {
        copy.add(measure([&] { copyText(text); }));
        fast.add(measure([&] { runFast(text); }));
        into.add(measure([&] { runInto(text); }));
        if (i < referenceRuns)
            reference.add(measure([&] { runReference(text); }));
    }
    std::printf("%zu MB novel:\n", mb);
    print("copy", copy, double(mb));
    print("fast", fast, double(mb));
    print("into", into, double(mb));
    print("reference", reference, double(mb));
    std::printf("  fast / copy: CPU %.2f, wall %.2f    into / copy: CPU %.2f, wall %.2f"
                "    reference / fast: CPU %.1f, wall %.1f\n",
                fast.cpuMedian() / copy.cpuMedian(), fast.wallMedian() / copy.wallMedian(),
                into.cpuMedian() / copy.cpuMedian(), into.wallMedian() / copy.wallMedian(),
                reference.cpuMedian() / fast.cpuMedian(), reference.wallMedian() / fast.wallMedian());
    std::fflush(stdout);
}

int only(const char* what, std::size_t mb)
{
    const std::string text = bench::generateNovel(mb * kMiB);
    Sample s{};
    if (std::strcmp(what, "fast") == 0)
        s = measure([&] { runFast(text); });
    else if (std::strcmp(what, "into") == 0)
        s = measure([&] { runInto(text); });
    else if (std::strcmp(what, "reference") == 0)
        s = measure([&] { runReference(text); });
    else if (std::strcmp(what, "copy") == 0)
        s = measure([&] { copyText(text); });
    else
        return 2;
    std::printf("%s on %zu MB: %.1f ms CPU, %.1f ms wall\n", what, mb, s.cpu * 1e3, s.wall * 1e3);
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
#if defined(__GLIBC__)
    // glibc raises its mmap threshold after the first large free and then recycles buffers
    // below 32 MB: a "fresh" 10 MB buffer would be warm while a 50 MB one is not. A fixed
    // threshold makes every novel-sized buffer new memory, whatever the size.
    mallopt(M_MMAP_THRESHOLD, 512 * 1024);
#endif
    if (argc == 4 && std::strcmp(argv[1], "--only") == 0) {
        if (only(argv[2], std::strtoul(argv[3], nullptr, 10)) == 0)
            return 0;
    } else if (argc <= 2) {
        const int runs = argc == 2 ? std::max(1, std::atoi(argv[1])) : 11;
        compare(1, runs * 3, runs);
        compare(10, runs, std::max(1, runs / 2));
        compare(50, runs, 3);
        return 0;
    }
    std::fprintf(stderr, "Usage: quillmend-bench-engine [RUNS] | --only fast|into|reference|copy MB\n");
    return 2;
}
