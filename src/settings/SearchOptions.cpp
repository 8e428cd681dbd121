/*
 * Moves the search options between the settings file and a struct. Reading works on an already
 * parsed snapshot; both ways of writing go through addTo, so a key added there is stored by
 * either.
 */
#include "settings/SearchOptions.h"

#include "base/FileSize.h"
#include "settings/IniBatch.h"
#include "settings/IniContents.h"
#include "settings/IniFile.h"

SearchOptions SearchOptions::read(const IniContents& stored)
{
    SearchOptions options;
    options.ExcludeFolders = stored.read(SearchOptionsSection::ExcludeFolders);
    options.ExcludeFiles = stored.read(SearchOptionsSection::ExcludeFiles);
    options.LargestFile = stored.read(SearchOptionsSection::LargestFile);
    // Text that does not parse as a size is dropped here, so a later write stores an empty value
    // in its place.
    if (!parseFileSize(options.LargestFile))
        options.LargestFile.clear();
    options.SkipBinary = stored.read(SearchOptionsSection::SkipBinary);
    options.FollowGitignore = stored.read(SearchOptionsSection::FollowGitignore);
    options.SearchHidden = stored.read(SearchOptionsSection::SearchHidden);
    return options;
}

void SearchOptions::write(IniFile& ini) const
{
    IniBatch batch;
    addTo(batch);
    ini.write(batch);
}

// Only fills the batch; the file stays unchanged until the caller passes the batch to
// IniFile::write.
void SearchOptions::addTo(IniBatch& batch) const
{
    batch.writeString(SearchOptionsSection::ExcludeFolders, ExcludeFolders)
        .writeString(SearchOptionsSection::ExcludeFiles, ExcludeFiles)
        .writeString(SearchOptionsSection::LargestFile, LargestFile)
        .writeBool(SearchOptionsSection::SkipBinary, SkipBinary)
        .writeBool(SearchOptionsSection::FollowGitignore, FollowGitignore)
        .writeBool(SearchOptionsSection::SearchHidden, SearchHidden);
}
