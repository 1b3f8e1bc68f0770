// quillmend-bench: engine throughput with the default options on generated novels of 1 MB
// and 50 MB, and the peak memory of a whole quillmend-convert run on the 50 MB file.
// Figures only; nothing here passes or fails on speed.
#include "platform/codepage.h"
#include "convert/convert.h"
#include "testkit/novelgen.h"
#include "rules/reference.h"
#include "bench/stagetimer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

// A generated text the rest of the program would take: valid code page 949, CR LF lines.
bool plausible(const std::string& text)
{
    const QString decoded = platform::fromCodePage(text);
    // A replacement character marks bytes that did not decode; the line count rejects text that is
    // not broken into lines.
    return !decoded.contains(QChar::ReplacementCharacter) && quill::sourceLineCount(text) > 10;
}

using Engine = quill::Conversion (*)(std::string_view, const quill::Options&, const quill::ProgressFn&);

// Converts the same text runs times and divides its size by the median time, so 50 MB at a median
// of 0.5 s prints as 100 MB/s. The best figure comes from the shortest CPU time. runs must be at
// least 1, or there is no minimum to read.
void throughput(const char* engine, Engine convert, const char* label, const std::string& text, int runs)
{
    const quill::Options options;
    std::vector<double> cpu;
    std::vector<double> wall;
    std::size_t resultSize = 0;
    for (int i = 0; i < runs; ++i) {
        const double cpuStart = bench::cpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        const quill::Conversion c = convert(text, options, {});
        wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        cpu.push_back(bench::cpuSeconds() - cpuStart);
        // Only the size outlives the iteration: c is freed after both clocks have been read, so
        // that cost stays out of the figures.
        resultSize = c.result.size();
    }
    const double mb = double(text.size()) / kMiB;
    std::printf("%-9s %-6s %8.1f MB/s (CPU time, median of %d; best %.1f), %8.1f MB/s wall; result %.2f MB\n",
                engine, label, mb / bench::median(cpu), runs, mb / *std::min_element(cpu.begin(), cpu.end()),
                mb / bench::median(wall), double(resultSize) / kMiB);
}

// Runs the companion on the file; its peak resident memory from the kernel's accounting.
void peakMemory(const std::string& program, const std::string& file)
{
    // argv points into these strings, so args must stay alive and unchanged until the spawn.
    std::vector<std::string> args = {program, "-o", file + ".out", file};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    // The companion's standard output is dropped so it cannot mix with the figures; its error
    // output still shows.
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    // posix_spawn returns the error number itself. Without a child there is nothing to wait for,
    // so this leaves before wait4.
    if (spawned != 0) {
        std::printf("companion: cannot start %s\n", program.c_str());
        return;
    }
    int status = 0;
    rusage usage{};
    // wait4 both reaps the child and fills in its resource usage, which waitpid would not give.
    wait4(pid, &status, 0, &usage);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // Linux counts ru_maxrss in kilobytes: 102400 prints as 100.0 MB and 2.00 x the file. The
    // ratio assumes the 50 MB novel, whatever file was passed. Exit -1 stands for a child that did
    // not exit normally, such as one ended by a signal.
    std::printf("companion 50 MB run: exit %d, %.2f s CPU, %.2f s wall, peak memory %.1f MB (%.2f x the file)\n",
                WIFEXITED(status) ? WEXITSTATUS(status) : -1, cpu, wall, double(usage.ru_maxrss) / 1024.0,
                double(usage.ru_maxrss) * 1024.0 / (50 * kMiB));
}

}  // namespace

int main(int argc, char* argv[])
{
    const std::string companion = argc > 1 ? argv[1] : QUILLMEND_CONVERT;
    // A writable array, because mkdtemp replaces the X's in place.
    char folder[] = "/tmp/quillmend-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("mkdtemp");
        return 1;
    }

    const std::string small = testkit::generateNovel(std::size_t(kMiB));
    const std::string large = testkit::generateNovel(std::size_t(50 * kMiB));
    if (!plausible(small) || !plausible(large)) {
        std::fprintf(stderr, "quillmend-bench: the generated text is not valid code page 949\n");
        return 1;
    }
    // Runs shrink as the work grows; with a single run, the median and the best are the same
    // figure.
    throughput("engine", quill::convert, "1 MB", small, 30);
    throughput("engine", quill::convert, "50 MB", large, 5);
    throughput("reference", quill::reference::convert, "1 MB", small, 10);
    throughput("reference", quill::reference::convert, "50 MB", large, 1);

    const std::string file = std::string(folder) + "/novel-50MB.txt";
    // The temporary stream is destroyed at the end of the condition, which flushes and closes the
    // file before the companion opens it.
    if (!std::ofstream(file, std::ios::binary).write(large.data(), std::streamsize(large.size())))
        std::printf("companion: cannot write %s\n", file.c_str());
    else
        peakMemory(companion, file);

    // rmdir takes only an empty folder, so both files go first; removing an output that was never
    // written just fails quietly.
    std::remove((file + ".out").c_str());
    std::remove(file.c_str());
    rmdir(folder);
    return 0;
}
