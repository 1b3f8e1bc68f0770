// Code run where the system refuses to start threads, as under a process limit: in a child
// process whose user may start none. Plain POSIX; the child shares nothing back but its status.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <system_error>
#include <thread>

namespace testsupport {

enum class WithoutThreads { Passed, Failed, CannotArrange };

// Runs `body` (returning true for success) in a child that cannot start a thread. A user's
// process limit binds every user but root, so the child first becomes "nobody" where it can.
template <typename Body>
WithoutThreads runWithoutThreads(Body body)
{
    const pid_t child = fork();
    if (child < 0)
        return WithoutThreads::CannotArrange;
    if (child == 0) {
        constexpr int kCannotArrange = 77;
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(kCannotArrange);
        const rlimit none{0, 0};
        if (setrlimit(RLIMIT_NPROC, &none) != 0)
            _exit(kCannotArrange);
        try {
            std::thread([] {}).join();
            _exit(kCannotArrange);  // threads still start here
        } catch (const std::system_error&) {
        }
        bool passed = false;
        try {
            passed = body();
        } catch (...) {
        }
        _exit(passed ? 0 : 1);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
        return WithoutThreads::CannotArrange;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? WithoutThreads::Passed : WithoutThreads::Failed;
}

}  // namespace testsupport
