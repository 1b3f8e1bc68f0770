// quillmend-bench-engine: the fast engine (returning its result, and writing it into a fresh
// buffer) against the pass-by-pass engine and against a plain copy of the text into a fresh
// buffer, with the default options, on generated novels of 1, 10 and 50 MB. They run in
// turn, so a busy machine slows them alike. Figures only.
//
//   quillmend-bench-engine [RUNS]            all sizes; RUNS of the fast engine and the copy
//   quillmend-bench-engine --only WHAT MB    one run of fast, into, reference or copy, for
//                                            /usr/bin/time -v to measure its peak memory
//   quillmend-bench-engine --smart STORY [RUNS]
//                                            on 50 MB: the rules against the smart mode on the
//                                            generated novel and on STORY repeated and cut at
//                                            80 columns; UTF-8 against code page 949; the
//                                            Korean dictionary's load apart
#include "bench/joinvariants.h"
#include "bench/novelgen.h"
#include "bench/stagetimer.h"
#include "convert/convert.h"
#include "convert/hunspelldictionary.h"
#include "convert/reference.h"
#include "convert/smart.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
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

double residentMb()
{
    std::ifstream statm("/proc/self/statm");
    double pages = 0;
    double resident = 0;
    statm >> pages >> resident;
    return resident * 4096 / double(kMiB);
}

// The rules and the smart mode on one text, in turn; returns smart / rules by CPU.
double smartAgainstRules(const char* label, const std::string& text, quill::Encoding encoding,
                         const quill::Dictionary* dictionary, int runs)
{
    quill::TextOptions rulesText;
    rulesText.encoding = encoding;
    quill::TextOptions smartText = rulesText;
    smartText.smart = true;
    smartText.dictionary = dictionary;
    keep(quill::convertText(text, {}, smartText).result);  // fills the dictionary's caches
    Figures rules;
    Figures smart;
    for (int i = 0; i < runs; ++i) {
        rules.add(measure([&] { keep(quill::convertText(text, {}, rulesText).result); }));
        smart.add(measure([&] { keep(quill::convertText(text, {}, smartText).result); }));
    }
    const double mb = double(text.size()) / double(kMiB);
    std::printf("%s (%.0f MB):\n", label, mb);
    print("rules", rules, mb);
    print("smart", smart, mb);
    std::printf("  smart / rules: CPU %.2f, wall %.2f\n", smart.cpuMedian() / rules.cpuMedian(),
                smart.wallMedian() / rules.wallMedian());
    std::fflush(stdout);
    return smart.cpuMedian() / rules.cpuMedian();
}

int smartFigures(const char* storyPath, int runs)
{
    std::ifstream in(storyPath, std::ios::binary);
    std::stringstream story;
    story << in.rdbuf();
    std::vector<std::string> paragraphs;
    for (const std::string& p : joinbench::paragraphs(story.str()))
        paragraphs.push_back(joinbench::recode(p, "UTF-8", "CP949"));
    if (paragraphs.empty())
        return 2;

    const quill::HunspellDictionary* korean = quill::HunspellDictionary::korean();
    const double before = residentMb();
    const Sample load = measure([&] { korean = korean && korean->load() ? korean : nullptr; });
    if (korean)
        std::printf("Korean dictionary: loaded in %.0f ms CPU, %.0f ms wall, %.0f MB resident\n",
                    load.cpu * 1e3, load.wall * 1e3, residentMb() - before);
    else
        std::printf("Korean dictionary not installed: the file's own words only\n");

    const std::string novel = bench::generateNovel(50 * kMiB);
    smartAgainstRules("generated novel, code page 949", novel, quill::Encoding::Cp949, korean, runs);

    // The same novel in UTF-8 by the rules, against code page 949.
    const std::string utf8 = joinbench::recode(novel, "CP949", "UTF-8");
    quill::TextOptions asUtf8;
    asUtf8.encoding = quill::Encoding::Utf8;
    Figures cp949Rules;
    Figures utf8Rules;
    for (int i = 0; i < runs; ++i) {
        cp949Rules.add(measure([&] { keep(quill::convert(novel, {}).result); }));
        utf8Rules.add(measure([&] { keep(quill::convertText(utf8, {}, asUtf8).result); }));
    }
    std::printf("generated novel, rules: code page 949 (%.0f MB) against UTF-8 (%.0f MB):\n",
                double(novel.size()) / double(kMiB), double(utf8.size()) / double(kMiB));
    print("cp949", cp949Rules, double(novel.size()) / double(kMiB));
    print("utf-8", utf8Rules, double(utf8.size()) / double(kMiB));
    std::printf("  utf-8 / cp949: CPU %.2f (per byte %.2f)\n", utf8Rules.cpuMedian() / cp949Rules.cpuMedian(),
                utf8Rules.cpuMedian() / cp949Rules.cpuMedian() * double(novel.size()) / double(utf8.size()));

    std::vector<std::string> many;
    std::size_t size = 0;
    while (size < 50 * kMiB) {
        for (const std::string& p : paragraphs) {
            many.push_back(p);
            size += p.size() + 4;
        }
    }
    for (joinbench::Style style : {joinbench::Style::CutKeep, joinbench::Style::CutDrop}) {
        const joinbench::Variant v{style, 80, joinbench::Indent::None, true};
        const std::string cut = joinbench::wrap(many, v);
        smartAgainstRules(("story repeated, " + v.name()).c_str(), cut, quill::Encoding::Cp949, korean, runs);
        smartAgainstRules(("story repeated, " + v.name() + ", UTF-8").c_str(),
                          joinbench::recode(cut, "CP949", "UTF-8"), quill::Encoding::Utf8, korean, runs);
    }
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
    if (argc >= 3 && std::strcmp(argv[1], "--smart") == 0)
        return smartFigures(argv[2], argc > 3 ? std::max(1, std::atoi(argv[3])) : 5);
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
    std::fprintf(stderr, "Usage: quillmend-bench-engine [RUNS] | --only fast|into|reference|copy MB"
                         " | --smart STORY [RUNS]\n");
    return 2;
}
