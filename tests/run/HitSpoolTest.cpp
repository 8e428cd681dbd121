#include "run/HitSpool.h"

#include "run/HitRun.h"
#include "run/RecordingSink.h"
#include "run/SearchRun.h"
#include "scan/SearchBuffers.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// Each file's lines as the spool should hold them: the format's bytes, a file's first group
// separated as if a file came before it.
class FormattingSink : public HitSink {
public:
    FormattingSink(const HitFormat& format, const std::vector<std::string>& paths)
        : format(format)
        , paths(paths)
    {
    }
    void hits(std::size_t file, const HitBlock& block) override
    {
        for (const HitBlock::Line& line : block.allLines())
            format.append(bytes[paths[file]], paths[file], line.number, block.text(line), line.isContext, line.startsGroup);
    }
    void fileDone(std::size_t, std::uint64_t, HitFinder::Result) override {}
    bool keepGoing() override { return true; }

    std::map<std::string, std::string> bytes;

private:
    HitFormat format;
    const std::vector<std::string>& paths;
};

std::string spooledBytes(const HitSpool& spool, const HitSpool::Spooled& spooled)
{
    std::string bytes;
    for (std::size_t i = 0; i < spooled.segmentCount; ++i) {
        std::string segment(spooled.segments[i].length, '\0');
        EXPECT_EQ(pread(spool.spoolFile(), segment.data(), segment.size(), spooled.segments[i].offset),
            static_cast<ssize_t>(segment.size()));
        bytes += segment;
    }
    return bytes;
}

// The spool's writes fail past limit bytes while it lives: a full disk, as far as it can tell.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit lowered{limit, saved.rlim_max};
        active = limit != RLIM_INFINITY && setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
    }
    bool active = false;

private:
    rlimit saved{};
    void (*oldHandler)(int) = SIG_DFL;
};

struct SpoolCase {
    const char* name;
    unsigned threads;
    bool zeroAfterPath;
    unsigned context;
    rlim_t spoolLimit = RLIM_INFINITY;
};

void PrintTo(const SpoolCase& spoolCase, std::ostream* out)
{
    *out << spoolCase.name;
}

// Folders of small files, names that differ in case, and one file whose lines fill several
// buffers. Each file the run finds is spooled as the hit run would find its lines, or, when
// its buffer could not be written, left to be found again.
class HitSpoolTest : public ::testing::TestWithParam<SpoolCase> {
protected:
    HitSpoolTest()
    {
        for (int folder = 0; folder < 6; ++folder) {
            const std::filesystem::path path = directory.path() / ('d' + std::to_string(folder));
            std::filesystem::create_directories(path);
            for (int file = 0; file < 40; ++file) {
                std::ofstream out(path / ((file % 3 == 0 ? 'F' : 'f') + std::to_string(file)), std::ios::binary);
                const int lines = folder == 2 && file == 9 ? 30000 : file % 7 + 1;
                for (int line = 0; line < lines; ++line)
                    out << (line % 3 == 0 ? "a key and more " : "none ") << line << "\n";
            }
        }
        request.text = "key";
        request.startDirectory = directory.path().string();
        request.masks = {"*"};
    }

    TemporaryDirectory directory{"hitspool"};
    SearchRequest request;
};

TEST_P(HitSpoolTest, HoldsEachFoundFileAsTheHitRunFindsItOrNothing)
{
    request.threads = GetParam().threads;
    request.contextBefore = GetParam().context;
    request.contextAfter = GetParam().context;
    const HitFormat format(GetParam().zeroAfterPath, GetParam().context > 0);
    HitSpool spool(request, format, directory.path().string());
    ASSERT_TRUE(spool.isOpen());
    SearchBuffers buffers = SearchBuffers::allocate();
    SearchRun search(buffers);
    search.foundHooks = [&spool] { return spool.newHook(); };
    RecordingSink found;
    {
        FileSizeLimit limit(GetParam().spoolLimit);
        if (GetParam().spoolLimit != RLIM_INFINITY && !limit.active)
            GTEST_SKIP() << "the file size limit cannot be lowered here";
        search.run(request, found);
        spool.finish();
    }
    ASSERT_EQ(found.found.size(), 240u);
    FormattingSink expected(format, found.found);
    HitRun().run(
        request, found.found.size(), [&](std::size_t file) { return std::string_view(found.found[file]); },
        expected);

    std::size_t spooled = 0;
    for (const std::string& path : found.found) {
        const std::optional<HitSpool::Spooled> lines = spool.find(path);
        if (!lines)
            continue;
        ++spooled;
        EXPECT_EQ(spooledBytes(spool, *lines), expected.bytes[path]) << path;
    }
    // A buffer or more fits below the limit, the big file's lines do not. On threads the big
    // file's lines may go out first and take all the room, so only one thread is sure to spool.
    if (GetParam().spoolLimit == RLIM_INFINITY) {
        EXPECT_EQ(spooled, found.found.size());
    } else {
        if (GetParam().threads == 1) {
            EXPECT_GT(spooled, 0u);
        }
        EXPECT_LT(spooled, found.found.size());
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Runs, HitSpoolTest, ::testing::Values(
    SpoolCase{"OneThread", 1, false, 0},
    SpoolCase{"SixteenThreads", 16, false, 0},
    SpoolCase{"OneThreadContext", 1, false, 2},
    SpoolCase{"SixteenThreadsContextZero", 16, true, 1},
    SpoolCase{"OneThreadZero", 1, true, 0},
    SpoolCase{"OneThreadSpoolFull", 1, false, 1, 300 * 1024},
    SpoolCase{"SixteenThreadsSpoolFull", 16, false, 0, 300 * 1024}),
    [](const ::testing::TestParamInfo<SpoolCase>& info) { return std::string(info.param.name); });
// clang-format on

} // namespace
