#pragma once

#include "files/OverwriteJournal.h"

#include <string>
#include <string_view>

// New content for a file the user saves, which stays the file it was: its mode, owner and group
// are kept and its other hard links see the new content. Where it can, the content is put in
// place whole in one step (FileReplacement). Where no new file can be made beside it, where it
// has other links, or where its owner or group could not be kept on a new file, it is written
// over the old content in place instead, as editors do: the old content kept in the journal
// first (the write is refused, with nothing written, when it cannot be), the whole content
// ready, room for it taken, then written and synced, and only then the kept content dropped. A
// file without any write bit is refused, also for root. A link at the name is replaced, never
// followed. Failures throw std::system_error, or InPlaceWriteError once the journal is involved.
class FileOverwrite {
public:
    // name is looked up in directoryDescriptor and must not contain "/"; path is where the user
    // knows the file, for the journal's record.
    static void write(int directoryDescriptor, const std::string& name, std::string_view bytes,
        OverwriteJournal& journal, const std::string& path);
    // Puts the content an entry kept back into its file, in place through the same writer, and
    // drops the entry once the file is whole again. Refused with EAGAIN, writing nothing, when
    // the file has changed since the interrupted write (OverwriteJournal::examine).
    static void putBack(OverwriteJournal& journal, const OverwriteJournal::Entry& entry);
};
