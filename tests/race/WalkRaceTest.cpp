// A search on threads over a tree that changes under it: folders made, removed, renamed and
// swapped for links to a folder outside while the walk and the scans run, searches cancelled at
// any moment. Built with ThreadSanitizer by `make race`, where any data race ends the program;
// in the ordinary build a few rounds run with the other tests.
//
//   race_tests [--rounds N] [--seconds S]   (default: 20 rounds)
#include "run/HitSpool.h"
#include "run/RecordingSink.h"
#include "run/SearchRun.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace {

int rounds = 20;
std::chrono::seconds duration{0}; // when set, rounds until it is over instead

constexpr int StableFolders = 12;
constexpr int StableFiles = 8;
constexpr int ChurnFolders = 16;

void write(const std::filesystem::path& path, std::string_view content)
{
    std::ofstream(path, std::ios::binary) << content;
}

// stable/ is never touched: every run that is not cancelled finds all of it. churn/ changes all
// the time. outside/ lies beside the tree; its files are named o*.txt, a name nothing inside has,
// so a listed o*.txt is a link followed.
class WalkRaceTest : public ::testing::Test {
protected:
    WalkRaceTest()
    {
        std::filesystem::create_directories(tree / "churn");
        std::filesystem::create_directories(outside / "deeper");
        write(outside / "o1.txt", "needle");
        write(outside / "deeper" / "o2.txt", "needle");
        for (int folder = 0; folder < StableFolders; ++folder) {
            const std::filesystem::path path = tree / "stable" / ('s' + std::to_string(folder)) / "inner";
            std::filesystem::create_directories(path);
            for (int file = 0; file < StableFiles; ++file) {
                write(path.parent_path() / ('f' + std::to_string(file) + ".txt"), "a needle here");
                stableFound.insert((path.parent_path() / ('f' + std::to_string(file) + ".txt")).string());
            }
            write(path / "no.txt", "nothing");
        }
    }

    // One change to churn/, picked at random; every error (a race with itself lost) is ignored.
    void change(std::mt19937& random) const
    {
        const unsigned index = random() % ChurnFolders;
        const std::filesystem::path folder = tree / "churn" / ("c" + std::to_string(index));
        const std::filesystem::path other = tree / "churn" / ("c" + std::to_string(random() % ChurnFolders));
        std::error_code ignored;
        switch (random() % 6) {
        case 0:
            std::filesystem::create_directories(folder / "sub", ignored);
            write(folder / "x.txt", "needle");
            write(folder / "sub" / "y.txt", "needle");
            break;
        case 1:
            std::filesystem::remove_all(folder, ignored);
            break;
        case 2:
            // Swapped for a link: the folder goes to a hidden name, which no walk enters.
            std::filesystem::remove_all(tree / "churn" / (".away" + std::to_string(index)), ignored);
            std::filesystem::rename(folder, tree / "churn" / (".away" + std::to_string(index)), ignored);
            std::filesystem::create_directory_symlink(outside, folder, ignored);
            break;
        case 3:
            std::filesystem::rename(folder, other, ignored);
            break;
        case 4:
            std::filesystem::create_directories(folder, ignored);
            std::filesystem::remove(folder / "x.txt", ignored);
            std::filesystem::create_symlink(outside / "o1.txt", folder / "x.txt", ignored);
            break;
        default:
            if (std::filesystem::is_symlink(folder, ignored))
                std::filesystem::remove(folder, ignored);
            std::filesystem::create_directories(folder / "sub" / "sub", ignored);
            write(folder / "sub" / "sub" / "z.txt", "needle");
            break;
        }
    }

    SearchRequest request(unsigned threads) const
    {
        SearchRequest r;
        r.text = "needle";
        r.startDirectory = tree.string();
        r.masks = {"*.txt"};
        r.threads = threads;
        return r;
    }

    TemporaryDirectory scratch{"rummage-race"};
    const std::filesystem::path tree = scratch.path() / "tree";
    const std::filesystem::path outside = scratch.path() / "outside";
    std::set<std::string> stableFound;
};

TEST_F(WalkRaceTest, ChangingTreeGivesNoRaceNoLinkFollowedAndEveryStableFile)
{
    std::atomic<bool> stop{false};
    std::vector<std::thread> changers;
    for (unsigned seed = 1; seed <= 2; ++seed) {
        changers.emplace_back([this, &stop, seed] {
            std::mt19937 random(seed);
            while (!stop.load(std::memory_order_relaxed))
                change(random);
        });
    }

    SearchBuffers buffers = SearchBuffers::allocate();
    SearchRun run(buffers);
    std::mt19937 random(7);
    const auto end = std::chrono::steady_clock::now() + duration;
    int round = 0;
    for (; duration.count() > 0 ? std::chrono::steady_clock::now() < end : round < rounds; ++round) {
        const unsigned threads = std::vector<unsigned>{2, 5, 8, 33}[round % 4];
        // Every third run is cancelled after a few questions.
        const int cancelAt = round % 3 == 2 ? static_cast<int>(random() % 50) + 1 : 0;
        RecordingSink sink;
        if (cancelAt > 0)
            sink.answer = [cancelAt](int question) { return question < cancelAt; };
        // Every other run spools the hits of what it finds, as the command line's --hits does.
        HitSpool spool(request(threads), HitFormat(false, false), std::filesystem::temp_directory_path().string());
        run.foundHooks = nullptr;
        if (round % 2 == 0)
            run.foundHooks = [&spool] { return spool.newHook(); };
        SearchCounts counts;
        try {
            counts = run.run(request(threads), sink);
        } catch (const std::system_error& error) {
            ADD_FAILURE() << "round " << round << ": " << error.what();
            break;
        }
        SCOPED_TRACE(testing::Message() << "round " << round << ", " << threads << " threads");
        spool.finish();
        EXPECT_FALSE(sink.offThread);
        EXPECT_EQ(counts.found, sink.found.size());
        const std::vector<std::string> found = sink.sortedFound();
        EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end()) << "a file listed twice";
        for (const std::string& path : found) {
            EXPECT_TRUE(path.starts_with(tree.string() + "/")) << path;
            EXPECT_FALSE(std::filesystem::path(path).filename().string().starts_with("o")) << "followed a link to " << path;
        }
        if (!run.wasCancelled()) {
            for (const std::string& path : stableFound)
                EXPECT_TRUE(std::binary_search(found.begin(), found.end(), path)) << path << " not found";
        }
        if (HasFailure())
            break;
    }
    stop = true;
    for (std::thread& changer : changers)
        changer.join();
    std::cout << round << " searches\n";
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view option = argv[i];
        if (option == "--rounds") {
            rounds = std::atoi(argv[i + 1]);
        } else if (option == "--seconds") {
            duration = std::chrono::seconds(std::atoi(argv[i + 1]));
        } else {
            std::cerr << "usage: race_tests [--rounds N] [--seconds S]\n";
            return 2;
        }
    }
    return RUN_ALL_TESTS();
}
