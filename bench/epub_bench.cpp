// quillmend-bench-epub [COMPANION] [--runs N] [--detection]: a generated 50 MB novel of
// numbered chapters, in code page 949 and in UTF-8, through the companion to text and to an
// EPUB; medians of whole runs (CPU and wall clock) and the peak memory of each. Also how many
// chapters the detection finds in the other generator's novel, which it was not tuned on, and
// what the detection costs on files of nothing but headings (alone with --detection). Figures
// only.
#include "testkit/chapternovel.h"
#include "testkit/joinvariants.h"
#include "testkit/novelgen.h"
#include "bench/stagetimer.h"
#include "structure/chapters.h"
#include "structure/headings.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

struct Run {
    double cpu = 0;
    double wall = 0;
    double peakMiB = 0;
    int exit = -1;
};

// fork, not posix_spawn: a child that shares its parent's memory until exec reports the
// parent's peak as its own.
Run spawn(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    Run run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return run;
    if (pid == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
              + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.peakMiB = double(usage.ru_maxrss) / 1024.0;
    run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void compare(const std::string& companion, const std::string& file, const char* label, int runs)
{
    std::vector<double> txtCpu, txtWall, epubCpu, epubWall;
    double txtPeak = 0, epubPeak = 0;
    for (int i = 0; i < runs; ++i) {
        // Alternated, so a busy moment of the machine falls on both.
        const Run txt = spawn({companion, "-o", file + ".out.txt", file});
        const Run book = spawn({companion, "--epub", "-o", file + ".out.epub", file});
        if (txt.exit != 0 || book.exit != 0) {
            std::printf("%s: the companion failed (exit %d and %d)\n", label, txt.exit, book.exit);
            return;
        }
        txtCpu.push_back(txt.cpu);
        txtWall.push_back(txt.wall);
        epubCpu.push_back(book.cpu);
        epubWall.push_back(book.wall);
        txtPeak = std::max(txtPeak, txt.peakMiB);
        epubPeak = std::max(epubPeak, book.peakMiB);
    }
    const auto range = [](const std::vector<double>& v) {
        return std::to_string(*std::min_element(v.begin(), v.end())).substr(0, 5) + "-"
               + std::to_string(*std::max_element(v.begin(), v.end())).substr(0, 5);
    };
    std::printf("%s, medians of %d runs:\n", label, runs);
    std::printf("  to text   %.2f s CPU (%s), %.2f s wall (%s), peak %.0f MB\n", bench::median(txtCpu),
                range(txtCpu).c_str(), bench::median(txtWall), range(txtWall).c_str(), txtPeak);
    std::printf("  to EPUB   %.2f s CPU (%s), %.2f s wall (%s), peak %.0f MB\n", bench::median(epubCpu),
                range(epubCpu).c_str(), bench::median(epubWall), range(epubWall).c_str(), epubPeak);
    std::ifstream book(file + ".out.epub", std::ios::binary | std::ios::ate);
    std::printf("  EPUB / text: %.2f x CPU, %.2f x wall; the EPUB is %.1f MB\n",
                bench::median(epubCpu) / bench::median(txtCpu), bench::median(epubWall) / bench::median(txtWall),
                double(book.tellg()) / kMiB);
    std::remove((file + ".out.txt").c_str());
    std::remove((file + ".out.epub").c_str());
}

// The book uses every core and the text conversion one: the wall clock's ratio depends on
// what else the machine runs, so the figures come with its load.
void printLoad(const char* when)
{
    std::ifstream file("/proc/loadavg");
    double one = 0, five = 0;
    if (file >> one >> five)
        std::printf("load average %s: %.2f (1 min), %.2f (5 min) on %ld cores\n", when, one, five,
                    sysconf(_SC_NPROCESSORS_ONLN));
}

bool save(const std::string& path, const std::string& text)
{
    return bool(std::ofstream(path, std::ios::binary).write(text.data(), std::streamsize(text.size())));
}

// The other generator's novel: its "제 N화" lines are its chapters.
void heldOut()
{
    const std::string text = testkit::generateNovel(std::size_t(10 * kMiB), 7);
    std::size_t expected = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        const quill::LineLook look = quill::lookOfLine(text.substr(at, end - at), quill::Encoding::Cp949);
        expected += look.unit == quill::NumberUnit::Hwa && text.compare(at, 2, "\xC1\xA6") == 0;
        at = end + 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const quill::ChapterMap map = quill::findChapters(text, quill::Encoding::Cp949);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::size_t right = 0;
    for (const quill::ChapterStart& c : map.chapters)
        right += c.heading.substr(0, 2) == "\xC1\xA6";
    std::printf("held-out novel (10 MB, the window benchmarks' generator): %zu chapter lines, %zu found, "
                "%zu of them right; detection %.0f ms\n",
                expected, map.chapters.size(), right, seconds * 1000);
}

// Files of nothing but heading-like lines, which are one long list: the detection's cost on
// the shape that makes it look at the most neighbours. Seconds of each run, the median first.
void hostileShapes(int runs)
{
    constexpr std::size_t kLines = 200000;
    std::string headings, headingsCp949, numbers;
    for (std::size_t k = 1; k <= kLines; ++k) {
        const std::string n = std::to_string(k);
        headings += n + "\xED\x99\x94\r\n";      // N화
        headingsCp949 += n + "\xC8\xAD\r\n";
        numbers += n + "\r\n";
    }
    const struct {
        const char* label;
        const std::string& text;
        quill::Encoding encoding;
    } rows[] = {
        {"200k heading lines (N화), UTF-8", headings, quill::Encoding::Utf8},
        {"200k heading lines (N화), code page 949", headingsCp949, quill::Encoding::Cp949},
        {"200k bare numbers", numbers, quill::Encoding::Utf8},
    };
    for (const auto& row : rows) {
        std::vector<double> seconds;
        std::size_t chapters = 0;
        for (int i = 0; i < runs; ++i) {
            const auto start = std::chrono::steady_clock::now();
            chapters = quill::findChapters(row.text, row.encoding).chapters.size();
            seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        std::printf("chapter detection, %s (%.1f MB): %.3f s median of %d (%.3f-%.3f), %zu chapters\n",
                    row.label, double(row.text.size()) / kMiB, bench::median(seconds), runs,
                    *std::min_element(seconds.begin(), seconds.end()),
                    *std::max_element(seconds.begin(), seconds.end()), chapters);
    }
}

}  // namespace

int main(int argc, char* argv[])
{
    std::string companion = QUILLMEND_CONVERT;
    int runs = 5;
    bool detectionOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--detection") == 0)
            detectionOnly = true;
        else
            companion = argv[i];
    }
    hostileShapes(runs);
    if (detectionOnly)
        return 0;
    char folder[] = "/tmp/quillmend-bench-epub-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("mkdtemp");
        return 1;
    }
    heldOut();
    const std::string cpFile = std::string(folder) + "/novel-cp949.txt";
    const std::string utfFile = std::string(folder) + "/novel-utf8.txt";
    char cpLabel[96], utfLabel[96];
    {
        // Let go before the companion starts: a child's peak memory counts its parent's until
        // it runs its own program.
        const testkit::ChapterNovel novel = testkit::generateChapterNovel(300, std::size_t(50 * kMiB * 1.4 / 300));
        const std::string cp949 = joinbench::recode(novel.text, "UTF-8", "CP949");
        if (!save(cpFile, cp949) || !save(utfFile, novel.text)) {
            std::printf("cannot write the novels into %s\n", folder);
            return 1;
        }
        std::snprintf(cpLabel, sizeof cpLabel, "%.1f MB novel of 300 chapters, code page 949",
                      double(cp949.size()) / kMiB);
        std::snprintf(utfLabel, sizeof utfLabel, "%.1f MB novel of 300 chapters, UTF-8",
                      double(novel.text.size()) / kMiB);
    }
    printLoad("before");
    compare(companion, cpFile, cpLabel, runs);
    compare(companion, utfFile, utfLabel, runs);
    printLoad("after");
    std::remove(cpFile.c_str());
    std::remove(utfFile.c_str());
    rmdir(folder);
    return 0;
}
