#pragma once

#include <string>
#include <system_error>

// What became of one listed file that the user asked to delete.
struct ListedFileDeletion {
    enum class Outcome { Deleted, NotARegularFile, Failed };
    Outcome outcome = Outcome::Failed;
    std::error_code error; // why a deletion failed; empty when it was refused or done

    bool deleted() const { return outcome == Outcome::Deleted; }
};

// Deletes the file a search listed, named by the bytes the walk read. Only a regular file is
// deleted: a name that has since become a directory, a symbolic link or anything else is left
// alone, and the name itself is never followed. The directory part is taken as it stands, as
// the search took its start directory.
ListedFileDeletion deleteListedFile(const std::string& path);
