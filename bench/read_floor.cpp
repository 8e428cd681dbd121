// The floor of a search on threads: what the kernel costs to open, read to the end and close
// every file of a tree on all cores, with no search at all. The tree is listed first, on one
// thread (hidden names and links left out, as rummage does), into chunks of up to 32 files of
// one directory; then every thread takes chunks, opens their directory and each file relative
// to it with O_NOFOLLOW, reads it with one 256 KB buffer until a read ends short, and closes it.
// With "own" each thread first takes a descriptor table of its own, as rummage's workers do.
//
//   read_floor DIR [THREADS [own]]   prints the files, the bytes, the listing's and the reading's ms
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Chunk {
    std::string directory;
    std::vector<std::string> names;
};

void list(const std::string& directory, std::vector<Chunk>& chunks)
{
    DIR* stream = ::opendir(directory.c_str());
    if (stream == nullptr)
        return;
    std::vector<std::string> subdirectories;
    Chunk chunk{directory, {}};
    while (const dirent* entry = ::readdir(stream)) {
        if (entry->d_name[0] == '.')
            continue;
        if (entry->d_type == DT_DIR)
            subdirectories.emplace_back(directory + "/" + entry->d_name);
        if (entry->d_type != DT_REG)
            continue;
        chunk.names.emplace_back(entry->d_name);
        if (chunk.names.size() == 32) {
            chunks.push_back(std::move(chunk));
            chunk = Chunk{directory, {}};
        }
    }
    ::closedir(stream);
    if (!chunk.names.empty())
        chunks.push_back(std::move(chunk));
    for (const std::string& subdirectory : subdirectories)
        list(subdirectory, chunks);
}

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: read_floor DIR [THREADS]\n");
        return 2;
    }
    const unsigned threads = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : std::thread::hardware_concurrency();
    const bool ownTables = argc > 3 && std::string(argv[3]) == "own";
    const auto listed = std::chrono::steady_clock::now();
    std::vector<Chunk> chunks;
    list(argv[1], chunks);
    const double listing = millisecondsSince(listed);

    std::atomic<std::size_t> next{0};
    std::atomic<unsigned long long> files{0};
    std::atomic<unsigned long long> bytes{0};
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < threads; ++i) {
        pool.emplace_back([&] {
#if RUMMAGE_HAVE_CLOSE_RANGE
            if (ownTables && ::close_range(3, ~0U, CLOSE_RANGE_UNSHARE) != 0)
                std::perror("close_range");
#else
            if (ownTables)
                std::fputs("close_range: not in this C library\n", stderr);
#endif
            constexpr std::size_t BufferSize = 256 * 1024;
            const auto buffer = std::make_unique<char[]>(BufferSize);
            unsigned long long myFiles = 0;
            unsigned long long myBytes = 0;
            for (std::size_t index; (index = next.fetch_add(1)) < chunks.size();) {
                const int directory = ::open(chunks[index].directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                for (const std::string& name : chunks[index].names) {
                    const int file = ::openat(directory, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
                    if (file < 0)
                        continue;
                    for (;;) {
                        const ssize_t got = ::read(file, buffer.get(), BufferSize);
                        if (got > 0)
                            myBytes += static_cast<unsigned long long>(got);
                        if (got < static_cast<ssize_t>(BufferSize))
                            break;
                    }
                    ::close(file);
                    ++myFiles;
                }
                if (directory >= 0)
                    ::close(directory);
            }
            files += myFiles;
            bytes += myBytes;
        });
    }
    for (std::thread& thread : pool)
        thread.join();
    std::printf("%llu files, %llu bytes, listing %.1f ms, reading on %u threads%s %.1f ms\n", files.load(),
        bytes.load(), listing, threads, ownTables ? " with tables of their own" : "", millisecondsSince(started));
    return 0;
}
