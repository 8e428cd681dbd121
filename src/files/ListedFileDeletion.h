#pragma once

#include <string>
#include <system_error>

class ListedPath;
class Trash;

// What became of one listed file that the user asked to delete.
struct ListedFileDeletion {
    enum class Outcome {
        Deleted,
        Refused,
        Failed
    };
    Outcome outcome = Outcome::Failed;
    std::error_code error; // why the file is still there; empty when it was deleted

    bool deleted() const { return outcome == Outcome::Deleted; }
};

// Deletes the file a search listed, named by the bytes the walk read, below the start directory
// of that search that listed holds (no link below the start is followed). Only a regular file
// that has a write permission bit is deleted: a name that has since become a directory, a
// symbolic link or anything else, and a file marked read-only, are refused, also for root,
// whom the system would let delete them; the name itself is never followed.
ListedFileDeletion deleteListedFile(ListedPath& listed, const std::string& path);

// As deleteListedFile, by the same rules, but the file goes into the trash instead; where no
// trash can take it, it stays (error is Trash::noTrash()).
ListedFileDeletion trashListedFile(ListedPath& listed, const std::string& path, const Trash& trash);
