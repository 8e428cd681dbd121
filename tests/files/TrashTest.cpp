/*
 * Checks that a listed file moves into a trash folder together with an info file saying where it
 * came from and when. Each test builds a small tree, trashes files by the path a search would have
 * listed, and then reads the trash's files and info folders back from disk. Files on the home
 * volume go to the home trash, while files on a second volume, a tmpfs mounted over the tree, go
 * to a trash at that volume's top. Where the move is refused or no trash can be used, the file has
 * to stay where it was.
 */
#include "files/Trash.h"

#include "files/ListedFileDeletion.h"
#include "files/ListedPath.h"
#include "support/SmallTmpfs.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string contentOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// With the error code passed in, a folder that does not exist yields an empty set instead of an
// exception. Tests can thus ask about a trash that was perhaps never made.
std::set<std::string> namesIn(const fs::path& directory)
{
    std::set<std::string> found;
    std::error_code missing;
    for (const auto& entry : fs::directory_iterator(directory, missing))
        found.insert(entry.path().filename().string());
    return found;
}

// A tree the search listed, and a home trash beside it, not yet made.
class TrashListedFile : public ::testing::Test {
protected:
    fs::path tree() const { return scratch.path() / "tree"; }
    fs::path homeTrash() const { return scratch.path() / "data" / "Trash"; }
    void SetUp() override { fs::create_directories(tree()); }

    // Makes missing parent folders too and returns the full path, spelt as a search of the tree
    // would list it.
    std::string makeFile(const std::string& relative, const std::string& content = "x") const
    {
        const fs::path file = tree() / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
        return file.string();
    }
    // Builds a new start path and a new Trash each time, so two calls share nothing but what is on
    // disk. A name already taken must therefore be found there.
    ListedFileDeletion trashListed(const std::string& listed) const
    {
        ListedPath start(tree().string());
        return trashListedFile(start, listed, Trash(homeTrash().string(), ::getuid()));
    }
    // The info file's text without its last line, the date, which is checked for its form:
    // the moment of the move, local time, as YYYY-MM-DDThh:mm:ss.
    static std::string infoWithoutDate(const fs::path& info)
    {
        const std::string text = contentOf(info);
        // Searches from the end, so the same word inside the Path line would not be mistaken for
        // the date.
        const auto start = text.rfind("DeletionDate=");
        EXPECT_NE(start, std::string::npos) << text;
        if (start == std::string::npos)
            return text;
        // 13 is the length of "DeletionDate=".
        const std::string date = text.substr(start + 13);
        // A 'd' stands for any digit and every other character for itself. The closing line break
        // makes the date the last line, with nothing after it.
        const std::string form = "dddd-dd-ddTdd:dd:dd\n";
        // The length is compared first, which keeps date[i] within range in the loop.
        bool matches = date.size() == form.size();
        for (std::size_t i = 0; matches && i < form.size(); ++i)
            matches = form[i] == 'd' ? std::isdigit(static_cast<unsigned char>(date[i])) != 0 : date[i] == form[i];
        EXPECT_TRUE(matches) << date;
        return text.substr(0, start);
    }

    TemporaryDirectory scratch{"trash"};
};

// Escaping goes byte by byte: the single Latin-1 byte in caf\xe9.txt becomes %E9, and the percent
// sign itself becomes %25, so "100%&more" is spelt "100%25%26more". The file in the trash keeps
// its raw name.
struct NameCase {
    std::string name;
    std::string escaped; // as the info file's Path spells it
};

class TrashNames : public TrashListedFile, public ::testing::WithParamInterface<NameCase> {};

TEST_P(TrashNames, homeTrashTakesTheFileWithItsInfo)
{
    const std::string file = makeFile("sub/" + GetParam().name, "kept");
    const ListedFileDeletion outcome = trashListed(file);
    ASSERT_TRUE(outcome.deleted()) << outcome.error.message();
    // symlink_status looks at the name itself, so even a dangling link left in its place would be
    // noticed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
    EXPECT_EQ(contentOf(homeTrash() / "files" / GetParam().name), "kept");
    // Only the last part is given in escaped form, so the scratch path must hold no character that
    // needs escaping.
    const std::string expectedPath = (tree() / "sub").string() + "/" + GetParam().escaped;
    EXPECT_EQ(infoWithoutDate(homeTrash() / "info" / (GetParam().name + ".trashinfo")),
        "[Trash Info]\nPath=" + expectedPath + "\n");
    EXPECT_EQ(fs::status(homeTrash()).permissions() & fs::perms::all, fs::perms::owner_all);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Names, TrashNames,
    ::testing::Values(NameCase{"plain.txt", "plain.txt"}, NameCase{"with blank.txt", "with%20blank.txt"},
        NameCase{"caf\xe9.txt", "caf%E9.txt"}, NameCase{"100%&more", "100%25%26more"}));
// clang-format on

// The data home's folders that the trash makes are the user's alone; one already there keeps
// its mode.
TEST_F(TrashListedFile, missingFoldersOfTheDataHomeAreMadePrivate)
{
    const fs::path existing = scratch.path() / "existing";
    fs::create_directory(existing);
    fs::permissions(existing, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    // Two levels are missing below the existing folder, and Trash is a third, so the modes of all
    // three can be checked.
    const fs::path dataHome = existing / "local" / "share";
    const std::string file = makeFile("a.txt");
    ListedPath start(tree().string());
    const ListedFileDeletion outcome = trashListedFile(start, file, Trash((dataHome / "Trash").string(), ::getuid()));
    ASSERT_TRUE(outcome.deleted()) << outcome.error.message();
    for (const fs::path& made : {existing / "local", dataHome, dataHome / "Trash"})
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
    // Still 0750: making folders inside it must not tighten or widen a folder the user already
    // had.
    EXPECT_EQ(fs::status(existing).permissions() & fs::perms::all,
        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

TEST_F(TrashListedFile, aNameTakenInTheTrashGivesAnotherAndKeepsBoth)
{
    const std::string first = makeFile("a/x.txt", "first");
    const std::string second = makeFile("b/x.txt", "second");
    ASSERT_TRUE(trashListed(first).deleted());
    ASSERT_TRUE(trashListed(second).deleted());
    // The number goes after the whole name, extension included: x.txt becomes x.txt.2.
    EXPECT_EQ(namesIn(homeTrash() / "files"), (std::set<std::string>{"x.txt", "x.txt.2"}));
    EXPECT_EQ(contentOf(homeTrash() / "files" / "x.txt.2"), "second");
    // The info file carries the new name, but its Path still gives the original one, which is what
    // a restore needs. The line break in the search rules out a longer path that merely begins the
    // same way.
    EXPECT_NE(contentOf(homeTrash() / "info" / "x.txt.2.trashinfo").find("Path=" + second + "\n"), std::string::npos);
}

TEST_F(TrashListedFile, whatDeleteRefusesStaysOutOfTheTrash)
{
    const std::string readOnly = makeFile("read-only.txt");
    fs::permissions(readOnly, fs::perms::owner_read);
    const fs::path link = tree() / "link.txt";
    // The link's target exists and is an ordinary file, so the refusal is due to the link itself.
    fs::create_symlink(makeFile("target.txt"), link);
    const fs::path folder = tree() / "folder";
    fs::create_directory(folder);
    for (const std::string& path : {readOnly, link.string(), folder.string()}) {
        EXPECT_EQ(trashListed(path).outcome, ListedFileDeletion::Outcome::Refused) << path;
        // Asks about the name without following it, since for link.txt the link must remain, not
        // just its target.
        EXPECT_TRUE(fs::exists(fs::symlink_status(path))) << path;
    }
    EXPECT_TRUE(namesIn(homeTrash() / "files").empty());
}

TEST_F(TrashListedFile, noTrashThatCanTakeItKeepsTheFile)
{
    // The home trash cannot be made: where its folder should be lies a file.
    std::ofstream(scratch.path() / "data") << "in the way";
    const std::string file = makeFile("kept.txt");
    const ListedFileDeletion outcome = trashListed(file);
    EXPECT_FALSE(outcome.deleted());
    // Having no usable trash is reported as an error of its own; the file is not deleted outright
    // instead.
    EXPECT_EQ(outcome.error, Trash::noTrash());
    EXPECT_TRUE(fs::exists(file));
}

// A second volume, a tmpfs over the tree: its files go to a trash at its top, never home.
struct VolumeCase {
    const char* name;
    std::string prepared;      // "", "sticky .Trash", ".Trash not sticky", ".Trash-UID is a file"
    // UID is a placeholder that the test replaces with the user's number.
    std::string trashBelowTop; // "" when no trash can take the file
};

class TrashOnAVolume : public TrashListedFile {
protected:
    void SetUp() override
    {
        // The base makes the tree folder first, because the tmpfs needs it as its mount point. A
        // skip raised here keeps the test body from running.
        TrashListedFile::SetUp();
        disk.emplace(tree().string(), 1 << 20);
        if (!disk->mounted())
            GTEST_SKIP() << "mounting a tmpfs needs root and a system that lets it mount";
    }
    // Optional because it can be mounted only once the tree exists. As a member of the derived
    // class it is destroyed before the base's scratch folder.
    std::optional<SmallTmpfs> disk;
};

class TrashOnVolume : public TrashOnAVolume, public ::testing::WithParamInterface<VolumeCase> {};

// A search started in a link to a folder of the volume: its top is where the link leads.
TEST_F(TrashOnAVolume, aStartThroughALinkFindsTheVolumesTop)
{
    const std::string file = makeFile("docs/deep/file.txt", "moved");
    const fs::path link = scratch.path() / "link";
    fs::create_directory_symlink(tree() / "docs", link);
    ListedPath start(link.string());
    const ListedFileDeletion outcome = trashListedFile(start, (link / "deep" / "file.txt").string(),
        Trash(homeTrash().string(), ::getuid()));
    ASSERT_TRUE(outcome.deleted()) << outcome.error.message();
    const fs::path trash = tree() / (".Trash-" + std::to_string(::getuid()));
    EXPECT_EQ(contentOf(trash / "files" / "file.txt"), "moved");
    // On a volume the Path is relative to the volume's top and follows the real folders:
    // docs/deep/file.txt, without the link's name.
    EXPECT_EQ(infoWithoutDate(trash / "info" / "file.txt.trashinfo"), "[Trash Info]\nPath=docs/deep/file.txt\n");
}

TEST_P(TrashOnVolume, goesToTheVolumesOwnTrash)
{
    const std::string uid = std::to_string(::getuid());
    const std::string& prepared = GetParam().prepared;
    if (prepared == "sticky .Trash" || prepared == ".Trash not sticky") {
        // The mode is set separately because create_directory applies the umask. With the sticky
        // bit, .Trash is used through a folder per user inside it; without it, .Trash is passed
        // over in favour of .Trash-UID.
        fs::create_directory(tree() / ".Trash");
        ::chmod((tree() / ".Trash").c_str(), prepared == "sticky .Trash" ? 01777 : 0777);
    } else if (prepared == ".Trash-UID is a file") {
        // A plain file occupies the name of the user's own trash and there is no .Trash either, so
        // no place is left on this volume.
        std::ofstream(tree() / (".Trash-" + uid)) << "not a folder";
    }
    const std::string file = makeFile("sub/file.txt", "moved");
    const ListedFileDeletion outcome = trashListed(file);
    std::string trashBelowTop = GetParam().trashBelowTop;
    if (trashBelowTop.empty()) {
        EXPECT_EQ(outcome.error, Trash::noTrash());
        EXPECT_TRUE(fs::exists(file));
    } else {
        ASSERT_TRUE(outcome.deleted()) << outcome.error.message();
        // For user number 0, for example, ".Trash-UID" becomes ".Trash-0" and ".Trash/UID" becomes
        // ".Trash/0".
        trashBelowTop.replace(trashBelowTop.find("UID"), 3, uid);
        EXPECT_EQ(contentOf(tree() / trashBelowTop / "files" / "file.txt"), "moved");
        EXPECT_EQ(infoWithoutDate(tree() / trashBelowTop / "info" / "file.txt.trashinfo"),
            "[Trash Info]\nPath=sub/file.txt\n");
    }
    // Holds for the refused case too: the home trash does not step in when the volume has no
    // usable one.
    EXPECT_FALSE(fs::exists(homeTrash() / "files"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Volumes, TrashOnVolume,
    ::testing::Values(VolumeCase{"own", "", ".Trash-UID"}, VolumeCase{"shared", "sticky .Trash", ".Trash/UID"},
        VolumeCase{"unsafe", ".Trash not sticky", ".Trash-UID"}, VolumeCase{"refused", ".Trash-UID is a file", ""}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

} // namespace
