// Wall-clock stages repeated over several runs, reported as medians with their spread.
#pragma once

#include <sys/resource.h>
#include <ctime>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

// User and system time of this process: steadier than the wall clock on a busy machine.
inline double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

class StageTimes {
public:
    // Wall time, and the CPU time of this process, which a busy machine disturbs less.
    template <typename Work>
    void time(const std::string& stage, Work&& work)
    {
        const double cpu = cpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        work();
        add(stage, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            cpuSeconds() - cpu);
    }
    void add(const std::string& stage, double wall, double cpu)
    {
        if (!wall_.count(stage))
            order_.push_back(stage);
        wall_[stage].push_back(wall);
        cpu_[stage].push_back(cpu);
    }
    double median(const std::string& stage) const { return bench::median(wall_.at(stage)); }
    double cpuMedian(const std::string& stage) const { return bench::median(cpu_.at(stage)); }
    void print(const char* indent = "  ") const
    {
        for (const std::string& stage : order_) {
            const std::vector<double>& v = wall_.at(stage);
            const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
            std::printf("%s%-30s wall %8.1f ms (%.1f .. %.1f)  CPU %8.1f ms  n=%zu\n", indent,
                        stage.c_str(), median(stage) * 1e3, *lo * 1e3, *hi * 1e3,
                        cpuMedian(stage) * 1e3, v.size());
        }
    }

private:
    std::vector<std::string> order_;
    std::map<std::string, std::vector<double>> wall_;
    std::map<std::string, std::vector<double>> cpu_;
};

// Peak resident memory of this process so far, in MB.
inline double peakMemoryMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

}  // namespace bench
