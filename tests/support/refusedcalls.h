// Work run on a thread of its own on which the system refuses what some file systems do not
// offer, as those file systems refuse it (EOPNOTSUPP): files without a name (O_TMPFILE), and
// space reserved ahead (fallocate). A seccomp filter does it, so it needs no such file system
// and touches no other thread. Where filters are not allowed the test skips with why().
#pragma once

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

enum Refused : unsigned { kUnnamedFiles = 1, kReserving = 2 };

class RefusedCalls {
public:
    // Runs `work` on a new thread with `refused` (a set of Refused) refused, and waits for it.
    RefusedCalls(unsigned refused, const std::function<void()>& work)
    {
        std::thread thread([&] {
            if (install(refused))
                work();
        });
        thread.join();
    }

    bool ran() const { return why_.empty(); }
    const std::string& why() const { return why_; }

private:
    bool install(unsigned refused)
    {
#if defined(__x86_64__)
        constexpr unsigned kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
        constexpr unsigned kArch = AUDIT_ARCH_AARCH64;
#else
        why_ = "no seccomp filter written for this processor";
        return false;
#endif
        constexpr unsigned kRefuse = SECCOMP_RET_ERRNO | EOPNOTSUPP;
        // The flags' low word; O_TMPFILE includes O_DIRECTORY, which alone is no refusal.
        constexpr unsigned kUnnamed = O_TMPFILE & ~O_DIRECTORY;
        std::vector<sock_filter> program{
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        };
        if (refused & kReserving) {
            program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fallocate, 0, 1));
            program.push_back(BPF_STMT(BPF_RET | BPF_K, kRefuse));
        }
        if (refused & kUnnamedFiles) {
            program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 4));
            program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])));
            program.push_back(BPF_STMT(BPF_ALU | BPF_AND | BPF_K, kUnnamed));
            program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kUnnamed, 0, 1));
            program.push_back(BPF_STMT(BPF_RET | BPF_K, kRefuse));
        }
        program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
        const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
        if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0
            || ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &filter) != 0) {
            why_ = std::string("cannot install a seccomp filter here: ") + std::strerror(errno);
            return false;
        }
        return true;
    }

    std::string why_;
};

}  // namespace testsupport
