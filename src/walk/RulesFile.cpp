/*
 * Reads a rules file into a string under a size cap, checking the type and size on the open
 * descriptor rather than on the name.
 */
#include "walk/RulesFile.h"

#include "base/FileDescriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

RulesFile::Outcome RulesFile::read(int directory, const std::string& name, Links links, std::size_t largest,
    std::string& text)
{
    text.clear();
    // O_NONBLOCK keeps the open from hanging on a FIFO without a writer, as the type is known only
    // after fstat.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (links == Links::NotFollowed ? O_NOFOLLOW : 0);
    const FileDescriptor file(::openat(directory, name.c_str(), flags));
    if (!file)
        return Outcome::Unread;
    struct stat status {};
    Outcome outcome = Outcome::Unread;
    if (::fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode)) {
        outcome = static_cast<std::size_t>(status.st_size) > largest ? Outcome::TooLarge : Outcome::Read;
        // A file that grows while it is read stops at the cap all the same.
        char block[16 * 1024];
        while (outcome == Outcome::Read) {
            const ssize_t got = ::read(file.get(), block, sizeof block);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                outcome = Outcome::Unread;
            if (got <= 0)
                break;
            text.append(block, static_cast<std::size_t>(got));
            // A file of exactly largest bytes is still Read; one byte more is TooLarge.
            if (text.size() > largest)
                outcome = Outcome::TooLarge;
        }
    }
    // Drops what was appended before a failed read or the cap, so no partial rules get out.
    if (outcome != Outcome::Read)
        text.clear();
    return outcome;
}

RulesFile::Outcome RulesFile::firstLine(int directory, const std::string& name, std::string& line)
{
    const Outcome outcome = read(directory, name, Links::Followed, LargestGitFile, line);
    // erase throws for a position past the end, so npos is brought down to the size.
    line.erase(std::min(line.find('\n'), line.size()));
    if (line.ends_with('\r'))
        line.pop_back();
    return outcome;
}
