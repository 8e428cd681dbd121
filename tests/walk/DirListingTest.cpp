/*
 * Fills a temporary directory, lists it through one descriptor first with a single read and then
 * with repeated readPart calls, and compares the sorted names. The descriptor is rewound between
 * the two passes.
 */
#include "walk/DirListing.h"

#include "walk/WalkTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Copies the names into strings of their own, so they outlast the next readPart on the same
// listing.
std::vector<std::string> names(const DirListing& listing)
{
    std::vector<std::string> result;
    for (const DirListing::Entry entry : listing)
        result.emplace_back(entry.name);
    return result;
}

class DirListingParts : public testing::TestWithParam<int> {};

// Part by part the same entries as in one read, and a big directory in more than one part.
TEST_P(DirListingParts, GiveTheWholeListing)
{
    WalkTree tree;
    const int files = GetParam();
    tree.makeDir("d/sub");
    tree.makeFile("d/.hidden");
    for (int i = 0; i < files; ++i)
        tree.makeFile("d/file-with-a-longish-name-" + std::to_string(i));
    const int directory = ::open(tree.path("d").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(directory, 0);

    DirListing listing;
    ASSERT_TRUE(listing.read(directory));
    std::vector<std::string> whole = names(listing);
    // The first read left the directory offset at the end; without the rewind readPart would find
    // nothing more.
    ASSERT_EQ(::lseek(directory, 0, SEEK_SET), 0);
    std::vector<std::string> parts;
    int partCount = 0;
    DirListing byParts;
    while (byParts.readPart(directory)) {
        ++partCount;
        const std::vector<std::string> part = names(byParts);
        parts.insert(parts.end(), part.begin(), part.end());
    }
    ::close(directory);

    EXPECT_TRUE(byParts.empty());
    std::sort(whole.begin(), whole.end());
    std::sort(parts.begin(), parts.end());
    EXPECT_EQ(parts, whole);
    // Of sub and .hidden just one is listed: 5 files give 6 names, not 7.
    EXPECT_EQ(parts.size(), static_cast<std::size_t>(files) + 1);
    if (files >= 3000) {
        EXPECT_GT(partCount, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DirListingParts, testing::Values(0, 5, 3000));

} // namespace
