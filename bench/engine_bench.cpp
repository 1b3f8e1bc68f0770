// quillmend-bench-engine: the fast engine (returning its result, and writing it into a fresh
// buffer) against the pass-by-pass engine and against a plain copy of the text into a fresh
// buffer, with the default options, on generated novels of 1, 10 and 50 MB. They run in
// turn, so a busy machine slows them alike. Figures only.
//
//   quillmend-bench-engine [RUNS]            all sizes; RUNS of the fast engine and the copy
//   quillmend-bench-engine --only WHAT MB    one run of fast, into, reference or copy, for
//                                            /usr/bin/time -v to measure its peak memory
//   quillmend-bench-engine --smart STORY [RUNS] [ROWS]
//                                            on 50 MB: the rules against the smart mode on the
//                                            generated novel and on STORY repeated and cut at
//                                            80 columns; UTF-8 against code page 949; the
//                                            Korean dictionary's load apart; with ROWS only the
//                                            rows whose name holds it ("cut-drop")
//   quillmend-bench-engine --smart-shapes [MB] [RUNS]
//                                            the rules against the smart mode on text shaped to
//                                            cost the smart mode most (short unspaced lines,
//                                            unique words cut with the blank dropped, text
//                                            without blanks, every line a heading, bare
//                                            numbers), CPU time and each mode's peak memory in
//                                            a process of its own that converts into the
//                                            buffer it keeps, as the companion does; the smart
//                                            one reads the Korean dictionary, counted
#include "testkit/joinvariants.h"
#include "testkit/novelgen.h"
#include "bench/stagetimer.h"
#include "convert/convert.h"
#include "adapters/hunspell/hunspelldictionary.h"
#include "rules/reference.h"
#include "convert/textconvert.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__unix__)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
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
    const std::string text = testkit::generateNovel(mb * kMiB);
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
    const std::string text = testkit::generateNovel(mb * kMiB);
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

int smartFigures(const char* storyPath, int runs, const std::string& rows)
{
    const auto shown = [&](const std::string& label) { return label.find(rows) != std::string::npos; };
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

    const std::string novel = shown("generated novel") ? testkit::generateNovel(50 * kMiB) : std::string();
    if (!novel.empty())
        smartAgainstRules("generated novel, code page 949", novel, quill::Encoding::Cp949, korean, runs);

    // The same novel in UTF-8 by the rules, against code page 949.
    if (!novel.empty()) {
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
    }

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
        const std::string label = "story repeated, " + v.name();
        if (!shown(label) && !shown(label + ", UTF-8"))
            continue;
        const std::string cut = joinbench::wrap(many, v);
        if (shown(label))
            smartAgainstRules(label.c_str(), cut, quill::Encoding::Cp949, korean, runs);
        if (shown(label + ", UTF-8"))
            smartAgainstRules((label + ", UTF-8").c_str(), joinbench::recode(cut, "CP949", "UTF-8"),
                              quill::Encoding::Utf8, korean, runs);
    }
    return 0;
}

// Text shaped to cost the smart mode most, in code page 949: random Hangul syllables, so no
// word repeats and every cut is a question.
std::string shapedText(const std::string& shape, std::size_t bytes)
{
    std::mt19937 random(949);
    const auto syllable = [&](std::string& out) {
        out += char(0xB0 + random() % 25);
        out += char(0xA1 + random() % 94);
    };
    std::string text;
    text.reserve(bytes + 256);
    if (shape == "short-lines") {  // four syllables a line, no blanks
        while (text.size() < bytes) {
            for (int i = 0; i < 4; ++i)
                syllable(text);
            text += "\r\n";
        }
        return text;
    }
    // Every line a chapter heading, "제N장", or a bare number.
    if (shape == "headings" || shape == "numbers") {
        for (std::size_t n = 1; text.size() < bytes; ++n)
            text += (shape == "headings" ? "\xC1\xA6" + std::to_string(n) + "\xC0\xE5" : std::to_string(n)) + "\r\n";
        return text;
    }
    // One stream cut every 80 bytes, never inside a character; "unique-words" drops the blank
    // a cut falls on and leaves a blank line between paragraphs now and then.
    const bool words = shape == "unique-words";
    std::string line;
    int lines = 0;
    while (text.size() < bytes) {
        std::string word;
        const int n = words ? 2 + int(random() % 5) : 40;
        for (int i = 0; i < n; ++i)
            syllable(word);
        if (words && !line.empty())
            word.insert(0, " ");
        for (std::size_t at = 0; at < word.size();) {
            const std::size_t take = std::min(word.size() - at, 80 - line.size()) & ~std::size_t(1);
            if (take == 0 || (line.empty() && word[at] == ' ')) {
                if (line.empty()) {
                    ++at;  // the blank at the cut goes
                    continue;
                }
                if (line.back() == ' ')
                    line.pop_back();  // a cut on a blank drops it
                text += line + (++lines % 20 == 0 ? "\r\n\r\n" : "\r\n");
                line.clear();
                continue;
            }
            if (word[at] == ' ') {
                line += ' ';
                ++at;
                continue;
            }
            line.append(word, at, take);
            at += take;
        }
    }
    return text + line;
}

#if defined(__unix__)
// Converts in a child process and returns its CPU seconds for the conversion and its peak
// resident memory in MB, text, result and the dictionary the smart mode reads included.
std::pair<double, double> inChild(const std::string& shape, std::size_t bytes, bool smart,
                                  const quill::HunspellDictionary* dictionary)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {0, 0};
    const pid_t child = fork();
    if (child == 0) {
        const std::string text = shapedText(shape, bytes);
        quill::TextOptions t;
        t.encoding = quill::Encoding::Cp949;
        t.smart = smart;
        t.dictionary = smart && dictionary && dictionary->load() ? dictionary : nullptr;
        // The room the companion and the window set aside; pages past the result stay untouched.
        const std::unique_ptr<char[]> out(new char[quill::textResultCapacity(text, {}, t)]);
        const Sample s = measure([&] {
            const quill::Written w = quill::convertTextInto(text, {}, t, out.get());
            keep(std::string(out.get(), std::min<std::size_t>(w.size, 64)));
        });
        const ssize_t written = write(pipeEnds[1], &s.cpu, sizeof s.cpu);
        _exit(written == sizeof s.cpu ? 0 : 1);
    }
    close(pipeEnds[1]);
    double cpu = 0;
    const ssize_t got = read(pipeEnds[0], &cpu, sizeof cpu);
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    return {got == sizeof cpu ? cpu : 0, double(usage.ru_maxrss) / 1024.0};
}

int shapeFigures(std::size_t mb, int runs)
{
    // Read in the smart mode's child only, as the companion reads it only for --smart.
    const quill::HunspellDictionary* korean = quill::HunspellDictionary::korean();
    std::printf("%s; %zu MB each, CPU medians of %d runs, peak resident memory of a process "
                "that holds the text and the result, and with the smart mode the dictionary\n",
                korean ? "Korean dictionary found" : "no dictionary", mb, runs);
    for (const char* shape : {"short-lines", "unique-words", "no-blanks", "headings", "numbers"}) {
        std::vector<double> rules;
        std::vector<double> smart;
        double rulesMb = 0;
        double smartMb = 0;
        for (int i = 0; i < runs; ++i) {
            const auto r = inChild(shape, mb * kMiB, false, korean);
            const auto s = inChild(shape, mb * kMiB, true, korean);
            rules.push_back(r.first);
            smart.push_back(s.first);
            rulesMb = std::max(rulesMb, r.second);
            smartMb = std::max(smartMb, s.second);
        }
        std::printf("%-13s rules %8.1f ms %6.0f MB   smart %8.1f ms %6.0f MB   smart / rules: "
                    "CPU %.2f, memory %.2f\n",
                    shape, bench::median(rules) * 1e3, rulesMb, bench::median(smart) * 1e3, smartMb,
                    bench::median(smart) / bench::median(rules), smartMb / rulesMb);
        std::fflush(stdout);
    }
    return 0;
}
#endif

}  // namespace

int main(int argc, char* argv[])
{
#if defined(__GLIBC__)
    // glibc raises its mmap threshold after the first large free and then recycles buffers
    // below 32 MB: a "fresh" 10 MB buffer would be warm while a 50 MB one is not. A fixed
    // threshold makes every novel-sized buffer new memory, whatever the size.
    mallopt(M_MMAP_THRESHOLD, 512 * 1024);
#endif
#if defined(__unix__)
    if (argc >= 2 && std::strcmp(argv[1], "--smart-shapes") == 0)
        return shapeFigures(argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 50,
                            argc > 3 ? std::max(1, std::atoi(argv[3])) : 3);
#endif
    if (argc >= 3 && std::strcmp(argv[1], "--smart") == 0)
        return smartFigures(argv[2], argc > 3 ? std::max(1, std::atoi(argv[3])) : 5, argc > 4 ? argv[4] : "");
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
                         " | --smart STORY [RUNS] [ROWS] | --smart-shapes [MB] [RUNS]\n");
    return 2;
}
