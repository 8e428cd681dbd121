// The command line at the limits of processes and descriptors: a search on many threads gives
// the whole list or says what it could not do, and never aborts; a list that may be short ends
// with status 2.
#include "cli/ProgramOutcome.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t Nobody = 65534;

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Threads running now under the real user id uid, from /proc.
long threadsOf(uid_t uid)
{
    long threads = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream status(entry.path() / "status");
        bool ours = false;
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("Uid:"))
                ours = std::stol(line.substr(4)) == static_cast<long>(uid);
            else if (ours && line.starts_with("Threads:"))
                threads += std::stol(line.substr(8));
        }
    }
    return threads;
}

struct Limit {
    int resource;
    rlim_t soft;
    rlim_t hard;
};

// 30 folders of 10 folders, each of those with a file that holds the text and one that does not,
// and a chain of 150 folders, each with a file that holds it.
class ResourceLimitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        scratch = new TemporaryDirectory("rummage-limits");
        // The search may run as nobody.
        std::filesystem::permissions(scratch->path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read | std::filesystem::perms::group_exec | std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
        for (int top = 0; top < 30; ++top) {
            for (int below = 0; below < 10; ++below) {
                const std::filesystem::path folder = tree() / ('t' + std::to_string(top)) / ('b' + std::to_string(below));
                std::filesystem::create_directories(folder);
                std::ofstream(folder / "hit.txt") << "the cat";
                std::ofstream(folder / "miss.txt") << "the dog";
            }
        }
        std::filesystem::path deep = tree() / "deep";
        for (int level = 0; level < 150; ++level) {
            deep /= 'l' + std::to_string(level);
            std::filesystem::create_directories(deep);
            std::ofstream(deep / "hit.txt") << "a cat";
        }
        // nobody may not reach the build tree (a clone under /root, say): it runs a copy.
        std::filesystem::copy_file(RUMMAGE_PATH, program());
        std::filesystem::permissions(program(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read | std::filesystem::perms::group_exec | std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    }
    static void TearDownTestSuite()
    {
        delete scratch;
        scratch = nullptr;
    }
    static std::filesystem::path tree() { return scratch->path() / "tree"; }
    static std::filesystem::path program() { return scratch->path() / "rummage"; }

    // The program under the limit, as nobody when the tests run as root (root is exempt from
    // the limit on processes).
    static ProgramOutcome run(const Limit& limit, const std::string& threads, const std::string& mode = "",
        const std::filesystem::path& start = tree())
    {
        const std::string outputFile = (scratch->path() / "stdout").string();
        const std::string messagesFile = (scratch->path() / "stderr").string();
        std::vector<std::string> arguments{program().string(), "-j", threads, "cat", start.string()};
        if (!mode.empty())
            arguments.insert(arguments.begin() + 1, mode);
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        // Under AddressSanitizer the leak check at exit needs a thread of its own, which a limit
        // on processes refuses.
        std::vector<std::string> environment;
        std::string sanitizerOptions = "ASAN_OPTIONS=";
        for (char** variable = environ; *variable != nullptr; ++variable) {
            if (std::string_view(*variable).starts_with(sanitizerOptions))
                sanitizerOptions = std::string(*variable) + ":";
            else
                environment.emplace_back(*variable);
        }
        if (limit.resource == RLIMIT_NPROC)
            sanitizerOptions += "detect_leaks=0";
        environment.push_back(sanitizerOptions);
        std::vector<char*> envp;
        for (std::string& variable : environment)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            const int output = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int messages = ::open(messagesFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (output < 0 || messages < 0 || ::dup2(output, 1) < 0 || ::dup2(messages, 2) < 0)
                ::_exit(127);
            // Only the three standard descriptors are open at the start, whatever the tests inherited.
            for (int descriptor = 3; descriptor < 4096; ++descriptor)
                ::close(descriptor);
            if (::geteuid() == 0
                && (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0))
                ::_exit(127);
            const rlimit lowered{limit.soft, limit.hard};
            if (limit.soft != RLIM_INFINITY && ::setrlimit(limit.resource, &lowered) != 0)
                ::_exit(127);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ProgramOutcome outcome;
        int waitStatus = 0;
        if (child > 0 && ::waitpid(child, &waitStatus, 0) == child && WIFEXITED(waitStatus)) {
            outcome.exited = true;
            outcome.status = WEXITSTATUS(waitStatus);
        }
        outcome.output = contentOf(outputFile);
        outcome.messages = contentOf(messagesFile);
        return outcome;
    }

    static std::string fullList(const std::string& mode = "")
    {
        const ProgramOutcome unlimited = run({RLIMIT_NOFILE, RLIM_INFINITY, RLIM_INFINITY}, "1", mode);
        EXPECT_EQ(unlimited.status, 0);
        EXPECT_EQ(linesOf(unlimited.output).size(), 450u);
        return unlimited.output;
    }

    static TemporaryDirectory* scratch;
};

TemporaryDirectory* ResourceLimitTest::scratch = nullptr;

struct ThreadCase {
    const char* name;
    const char* threads;
    long threadsAllowed; // beyond those the user runs already
};

void PrintTo(const ThreadCase& threadCase, std::ostream* out)
{
    *out << threadCase.name;
}

class ProcessLimitTest : public ResourceLimitTest, public ::testing::WithParamInterface<ThreadCase> {
};

// Too few threads for the request: the search runs with those it could start, or tells in
// one line that it could not start, with status 2.
TEST_P(ProcessLimitTest, SearchesWithTheThreadsItGetsOrSaysItCannot)
{
    const std::string expected = fullList();
    const uid_t user = ::geteuid() == 0 ? Nobody : ::getuid();
    const rlim_t limit = static_cast<rlim_t>(threadsOf(user) + GetParam().threadsAllowed);
    const ProgramOutcome outcome = run({RLIMIT_NPROC, limit, limit}, GetParam().threads);
    ASSERT_TRUE(outcome.exited) << outcome.messages;
    if (outcome.status == 2) {
        EXPECT_EQ(outcome.output, "");
        ASSERT_EQ(linesOf(outcome.messages).size(), 1u) << outcome.messages;
        EXPECT_TRUE(outcome.messages.starts_with("rummage: Unable to start a search thread")) << outcome.messages;
    } else {
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.output, expected);
        EXPECT_EQ(outcome.messages, "");
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Limits, ProcessLimitTest, ::testing::Values(
    ThreadCase{"NoThreadAtAll", "64", 1},
    ThreadCase{"SomeWorkers", "64", 10},
    ThreadCase{"EveryWorkerButNotEveryWalkThread", "64", 56},
    ThreadCase{"AFewHundred", "1024", 300}),
    [](const ::testing::TestParamInfo<ThreadCase>& info) { return std::string(info.param.name); });
// clang-format on

struct DescriptorCase {
    const char* name;
    const char* threads;
    rlim_t soft;
    rlim_t hard;
    const char* mode; // "" for the list, or --hits
    bool complete;    // enough descriptors for the start, one folder and one file
};

void PrintTo(const DescriptorCase& descriptorCase, std::ostream* out)
{
    *out << descriptorCase.name;
}

class DescriptorLimitTest : public ResourceLimitTest, public ::testing::WithParamInterface<DescriptorCase> {
};

// Down to a few descriptors the walk holds fewer folders and the list is whole; below that every
// file is listed or named in a problem line, itself or by a folder above it, and the status is
// 2: the list is never short without a word.
TEST_P(DescriptorLimitTest, ListsEveryFileOrSaysWhichItCouldNotOpen)
{
    const DescriptorCase& limit = GetParam();
#if defined(__SANITIZE_ADDRESS__)
    // Their checks open descriptors of their own, and report false errors without them.
    if (limit.soft < 12)
        GTEST_SKIP() << "the sanitizers need descriptors that this limit takes away";
#endif
    std::vector<std::string> expected = linesOf(fullList(limit.mode));
    const ProgramOutcome outcome = run({RLIMIT_NOFILE, limit.soft, limit.hard}, limit.threads, limit.mode);
    ASSERT_TRUE(outcome.exited) << outcome.messages;
    std::vector<std::string> listed = linesOf(outcome.output);
    std::sort(expected.begin(), expected.end());
    std::sort(listed.begin(), listed.end());
    std::vector<std::string> unopened;
    for (const std::string& line : linesOf(outcome.messages)) {
        for (const std::string_view prefix : {"Unable to open file : ", "Unable to open directory : "}) {
            if (line.starts_with(prefix))
                unopened.push_back(line.substr(prefix.size()));
        }
    }
    EXPECT_TRUE(std::includes(expected.begin(), expected.end(), listed.begin(), listed.end()));
    for (const std::string& path : expected) {
        if (std::binary_search(listed.begin(), listed.end(), path))
            continue;
        EXPECT_TRUE(std::any_of(unopened.begin(), unopened.end(),
            [&path](const std::string& problem) { return path.starts_with(problem); }))
            << path << " is neither listed nor named in\n"
            << outcome.messages;
    }
    if (limit.complete) {
        EXPECT_EQ(listed, expected);
        EXPECT_EQ(outcome.messages, "");
    }
    EXPECT_EQ(outcome.status, outcome.messages.empty() ? 0 : 2) << outcome.messages;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Limits, DescriptorLimitTest, ::testing::Values(
    DescriptorCase{"SixtyFourAtSixteenThreads", "16", 64, 64, "", true},
    DescriptorCase{"ThirtySixAtOneThread", "1", 36, 36, "", true},
    DescriptorCase{"ThirtyTwoAtSixtyFourThreads", "64", 32, 32, "", true},
    DescriptorCase{"AThousandAtAThousandThreads", "1024", 1024, 1024, "", true},
    DescriptorCase{"TwelveAtSixtyFourThreads", "64", 12, 12, "", true},
    DescriptorCase{"TenAtOneThread", "1", 10, 10, "", true},
    DescriptorCase{"EightAtOneThread", "1", 8, 8, "", true},
    DescriptorCase{"SixAtSixtyFourThreads", "64", 6, 6, "", true},
    DescriptorCase{"FiveAtOneThread", "1", 5, 5, "", false},
    DescriptorCase{"HitsAtThirtyTwoAndSixtyFourThreads", "64", 32, 32, "--hits", true},
    DescriptorCase{"HitsAtEightAndSixteenThreads", "16", 8, 8, "--hits", true},
    DescriptorCase{"HitsAtSixAndOneThread", "1", 6, 6, "--hits", false}),
    [](const ::testing::TestParamInfo<DescriptorCase>& info) { return std::string(info.param.name); });
// clang-format on

// A soft limit below the hard one is raised at start: the whole list, with no problem.
TEST_F(ResourceLimitTest, SoftDescriptorLimitIsRaisedToTheHardOne)
{
    const std::string expected = fullList();
    rlimit current{};
    ::getrlimit(RLIMIT_NOFILE, &current);
    const ProgramOutcome outcome = run({RLIMIT_NOFILE, 24, std::min<rlim_t>(current.rlim_max, 8192)}, "1024");
    EXPECT_EQ(outcome.output, expected);
    EXPECT_EQ(outcome.messages, "");
    EXPECT_EQ(outcome.status, 0);
}

struct UnreadableCase {
    const char* name;
    const char* threads;
    const char* mode; // "" for the list, or --hits
};

void PrintTo(const UnreadableCase& unreadable, std::ostream* out)
{
    *out << unreadable.name;
}

class UnreadableTest : public ResourceLimitTest, public ::testing::WithParamInterface<UnreadableCase> {
};

// A file and a folder its user may not read (the search runs as nobody when the tests run as
// root): the list of the others and the problem lines are written, and the status says the list
// may be short, also where files were found.
TEST_P(UnreadableTest, FileOrFolderThatCannotBeReadMakesTheStatusTwo)
{
    const std::filesystem::path folder = scratch->path() / "unreadable";
    std::filesystem::create_directories(folder / "sub");
    std::filesystem::create_directories(folder / "locked");
    std::ofstream(folder / "sub" / "readable.txt") << "a cat";
    std::ofstream(folder / "locked.txt") << "a cat";
    std::ofstream(folder / "locked" / "inside.txt") << "a cat";
    std::filesystem::permissions(folder / "locked.txt", std::filesystem::perms::none);
    std::filesystem::permissions(folder / "locked", std::filesystem::perms::none);
    const ProgramOutcome outcome = run({RLIMIT_NOFILE, RLIM_INFINITY, RLIM_INFINITY}, GetParam().threads,
        GetParam().mode, folder);
    std::filesystem::permissions(folder / "locked", std::filesystem::perms::owner_all);
    const std::string readable = (folder / "sub" / "readable.txt").string();
    EXPECT_EQ(outcome.output, GetParam().mode == std::string() ? readable + "\n" : readable + ":1:a cat\n");
    std::vector<std::string> problems = linesOf(outcome.messages);
    std::sort(problems.begin(), problems.end());
    EXPECT_EQ(problems, (std::vector<std::string>{"Unable to open directory : " + (folder / "locked").string() + "/", "Unable to open file : " + (folder / "locked.txt").string()}));
    EXPECT_EQ(outcome.status, 2);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Runs, UnreadableTest, ::testing::Values(
    UnreadableCase{"ListOnOneThread", "1", ""},
    UnreadableCase{"ListOnThreads", "8", ""},
    UnreadableCase{"HitsOnThreads", "8", "--hits"}),
    [](const ::testing::TestParamInfo<UnreadableCase>& info) { return std::string(info.param.name); });
// clang-format on

} // namespace
