/*
 * Searches a small tree of plain and hidden files on 1 and on 16 threads, and checks both what is
 * found and how many hidden names are counted as left out. Each case sets a mask, the hidden
 * switch and an exclusion in one request. The sink's sorted paths, cut to the part beneath the
 * start, are compared with the case's list.
 */
#include "run/SearchRun.h"

#include "run/RecordingSink.h"

#include "walk/WalkTree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct HiddenCase {
    const char* name;
    const char* mask;
    bool searchHidden;
    const char* excludeFiles; // another option, so that the left out are counted
    // Relative to the start and in sorted order, since it is compared as a whole with the sorted
    // paths: ".config/inside.txt" comes before "a.txt".
    std::vector<std::string> found;
    // Stays 0 unless hidden names are off and an exclusion is set. With "*.*" that gives 4:
    // .notes.txt, .config once as a folder, and both .gitignore files. With the mask ".gitignore"
    // it is 3, as .notes.txt does not match.
    std::uint64_t hidden; // counted as left out
};

class HiddenRunTest : public ::testing::TestWithParam<std::tuple<unsigned, HiddenCase>> {};

// A hidden file, a hidden folder with a file inside, a .gitignore at the top and in a folder.
TEST_P(HiddenRunTest, HiddenNamesAreSearchedOnlyOnRequest)
{
    const auto& [threads, hiddenCase] = GetParam();
    WalkTree tree;
    for (const char* name : {"a.txt", ".notes.txt", ".config/inside.txt", ".gitignore", "src/.gitignore", "src/b.txt"})
        tree.makeFile(name, "needle\n");
    SearchRequest request;
    request.text = "needle";
    request.startDirectory = tree.root();
    request.masks = {hiddenCase.mask};
    request.threads = threads;
    request.options.SearchHidden = hiddenCase.searchHidden;
    request.options.ExcludeFiles = hiddenCase.excludeFiles;
    SearchBuffers buffers = SearchBuffers::allocate();
    SearchRun run{buffers};
    RecordingSink sink;
    run.run(request, sink);
    std::vector<std::string> relative;
    for (const std::string& path : sink.sortedFound())
        relative.push_back(path.substr(tree.root().size() + 1));
    EXPECT_EQ(relative, hiddenCase.found);
    EXPECT_EQ(run.excluded().hidden, hiddenCase.hidden);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, HiddenRunTest,
    ::testing::Combine(::testing::Values(1u, 16u), ::testing::Values(
        HiddenCase{"AllOff", "*.*", false, "", {"a.txt", "src/b.txt"}, 0},
        HiddenCase{"OffCounted", "*.*", false, "*.o", {"a.txt", "src/b.txt"}, 4},
        HiddenCase{"On", "*.*", true, "", {".config/inside.txt", ".gitignore", ".notes.txt", "a.txt", "src/.gitignore", "src/b.txt"}, 0},
        HiddenCase{"GitignoreMaskOff", ".gitignore", false, "", {}, 0},
        HiddenCase{"GitignoreMaskOffCounted", ".gitignore", false, "*.o", {}, 3},
        HiddenCase{"GitignoreMaskOn", ".gitignore", true, "", {".gitignore", "src/.gitignore"}, 0},
        HiddenCase{"OnWithAnExclusion", "*.txt", true, ".n*", {".config/inside.txt", "a.txt", "src/b.txt"}, 0})),
    [](const ::testing::TestParamInfo<std::tuple<unsigned, HiddenCase>>& info) {
        // The thread count keeps the names unique, as each case runs twice: AllOff_1Threads and
        // AllOff_16Threads.
        return std::string(std::get<1>(info.param).name) + "_" + std::to_string(std::get<0>(info.param)) + "Threads";
    });
// clang-format on

} // namespace
