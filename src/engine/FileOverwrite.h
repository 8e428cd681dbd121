#pragma once

#include <string>
#include <string_view>

// New content for a file the user saves, which stays the file it was: its mode, owner and group
// are kept and its other hard links see the new content. Where it can, the content is put in
// place whole in one step (FileReplacement). Where no new file can be made beside it, where it
// has other links, or where its owner or group could not be kept on a new file, it is written
// over the old content in place instead, as editors do: the whole content ready first, room for
// it taken, then written and synced. A file without any write bit is refused, also for root. A
// link at the name is replaced, never followed. Failures throw std::system_error.
class FileOverwrite {
public:
    // name is looked up in directoryDescriptor and must not contain "/".
    static void write(int directoryDescriptor, const std::string& name, std::string_view bytes);
};
