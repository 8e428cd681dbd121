/*
 * Loads and stores the search options in one section of the settings file. read() and addTo() must
 * use the same key names, or a saved option would come back as its default.
 */
#include "engine/SearchOptions.h"

#include "engine/FileSize.h"
#include "engine/IniBatch.h"
#include "engine/IniFile.h"

namespace {

constexpr const char* Section = "SearchOptions";

} // namespace

SearchOptions SearchOptions::read(const IniFile& ini)
{
    SearchOptions stored;
    stored.ExcludeFolders = ini.readString(Section, "ExcludeFolders", "");
    stored.ExcludeFiles = ini.readString(Section, "ExcludeFiles", "");
    stored.LargestFile = ini.readString(Section, "LargestFile", "");
    // Text that does not parse as a size is dropped here, so the next write() stores an empty
    // value in its place.
    if (!parseFileSize(stored.LargestFile))
        stored.LargestFile.clear();
    stored.SkipBinary = ini.readBool(Section, "SkipBinary", false);
    stored.FollowGitignore = ini.readBool(Section, "FollowGitignore", false);
    return stored;
}

void SearchOptions::write(IniFile& ini) const
{
    IniBatch batch;
    addTo(batch);
    ini.write(batch);
}

// Only fills the batch; nothing reaches the file until the caller writes it.
void SearchOptions::addTo(IniBatch& batch) const
{
    batch.writeString(Section, "ExcludeFolders", ExcludeFolders)
        .writeString(Section, "ExcludeFiles", ExcludeFiles)
        .writeString(Section, "LargestFile", LargestFile)
        .writeBool(Section, "SkipBinary", SkipBinary)
        .writeBool(Section, "FollowGitignore", FollowGitignore);
}
