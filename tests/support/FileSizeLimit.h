#pragma once

#include <csignal>

#include <sys/resource.h>

// Lowers the largest file this process may write, for as long as it lives, so that a write
// fails half-way (also for root); SIGXFSZ is ignored meanwhile, so the write just fails.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
        : oldHandler(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &oldLimit);
        rlimit smallLimit = oldLimit;
        smallLimit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &smallLimit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &oldLimit);
        std::signal(SIGXFSZ, oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit oldLimit{};
    void (*oldHandler)(int);
};
