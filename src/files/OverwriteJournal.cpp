/*
 * Saves a file's old content before it is written over, and finds it again after a write that was
 * cut short. keep() builds an entry and store() writes it as a text record followed by the
 * content; forget() removes it once the write is done. What remains is listed by entries() and
 * judged by examine(), while content() and renew() serve putting it back. An entry's name comes
 * from the file's device and inode, so a file has one entry at most. The object holds just the
 * folder's path, and the folder is opened and checked anew for each access.
 */
#include "files/OverwriteJournal.h"

#include "base/FileDescriptor.h"
#include "base/ReadRetry.h"
#include "files/FileReplacement.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr std::string_view FirstLine = "rummage overwrite journal 1\n";
constexpr std::string_view EntryPrefix = "overwrite-";
// openEntry reads this many bytes from the start of an entry, so the whole record, path included,
// has to fit in them to be read back.
constexpr std::size_t LongestRecord = 16384;
constexpr std::size_t CopyChunk = 1 << 20;

[[noreturn]] void fail(int errorNumber)
{
    // An errno of 0 becomes EIO, so that the exception does not carry a code that means success.
    throw std::system_error(errorNumber ? errorNumber : EIO, std::generic_category());
}

std::string entryName(dev_t device, ino_t inode)
{
    return std::string(EntryPrefix) + std::to_string(device) + "-" + std::to_string(inode);
}

std::string timeText(const timespec& time)
{
    return std::to_string(time.tv_sec) + " " + std::to_string(time.tv_nsec);
}

std::string recordOf(const OverwriteJournal::Entry& entry)
{
    std::string record(FirstLine);
    // The length goes ahead of the path because a path may itself contain newlines: "/a/b" is
    // written as "path 4", a newline, then the four bytes.
    record += "path " + std::to_string(entry.path.size()) + "\n" + entry.path + "\n";
    record += "device " + std::to_string(entry.device) + "\n";
    record += "inode " + std::to_string(entry.inode) + "\n";
    record += "size " + std::to_string(entry.size) + "\n";
    record += "modified " + timeText(entry.modified) + "\n";
    record += "new-size " + std::to_string(entry.newSize) + "\n";
    record += "written " + timeText(entry.written) + "\n";
    record += "content\n";
    return record;
}

// Reads a record field by field; any field out of place makes the whole record unreadable.
class RecordReader {
public:
    explicit RecordReader(std::string_view text)
        : rest(text)
        , start(text.data())
    {
    }

    bool expect(std::string_view literal)
    {
        if (!rest.starts_with(literal))
            return false;
        rest.remove_prefix(literal.size());
        return true;
    }

    template <typename Number>
    bool number(std::string_view key, Number& value, char end = '\n')
    {
        // For "size 120\n" this takes the key, the space, and then the digits together with their
        // end character.
        return expect(key) && expect(" ") && digits(value, end);
    }

    bool time(std::string_view key, timespec& value)
    {
        long long seconds = 0;
        long nanoseconds = 0;
        // A space ends the seconds and a newline the nanoseconds. The range check keeps times
        // normalised, which isLater relies on when it compares seconds first.
        if (!number(key, seconds, ' ') || !digits(nanoseconds, '\n') || nanoseconds < 0 || nanoseconds >= 1000000000)
            return false;
        value.tv_sec = time_t(seconds);
        value.tv_nsec = nanoseconds;
        return true;
    }

    bool bytes(std::size_t count, std::string& value)
    {
        // The size test also proves that rest[count] exists, so a huge count from a damaged record
        // fails here instead of reading past the text.
        if (rest.size() <= count || rest[count] != '\n')
            return false;
        value.assign(rest.substr(0, count));
        rest.remove_prefix(count + 1);
        return true;
    }

    // rest stays a view into the text given to the constructor, so the distance between the
    // pointers is the number of bytes consumed.
    off_t offset() const { return off_t(rest.data() - start); }

private:
    template <typename Number>
    bool digits(Number& value, char end)
    {
        // from_chars reports a value too large for Number as an error, and a number that runs to
        // the end of the text lacks its end character; both are refused.
        const auto [past, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
        if (error != std::errc() || past == rest.data() + rest.size() || *past != end)
            return false;
        rest.remove_prefix(std::size_t(past - rest.data()) + 1);
        return true;
    }

    std::string_view rest;
    const char* start;
};

std::optional<OverwriteJournal::Entry> parsedRecord(std::string_view text, off_t& contentOffset)
{
    OverwriteJournal::Entry entry;
    std::size_t pathSize = 0;
    RecordReader reader(text);
    // The fields must come in the order recordOf writes them, and the chain stops at the first
    // that does not fit. A negative size is refused because the size later serves as a length.
    if (!reader.expect(FirstLine) || !reader.number("path", pathSize) || !reader.bytes(pathSize, entry.path)
        || !reader.number("device", entry.device) || !reader.number("inode", entry.inode)
        || !reader.number("size", entry.size) || !reader.time("modified", entry.modified)
        || !reader.number("new-size", entry.newSize) || !reader.time("written", entry.written)
        || !reader.expect("content\n") || entry.size < 0 || entry.path.empty())
        return std::nullopt;
    contentOffset = reader.offset();
    return entry;
}

// An entry of the folder, opened for reading, with its record and where its content starts.
struct OpenedEntry {
    OverwriteJournal::Entry entry;
    FileDescriptor file;
    off_t contentOffset = 0;
};

std::optional<OpenedEntry> openEntry(int folder, const std::string& name)
{
    OpenedEntry opened;
    opened.file.reset(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (opened.file.get() < 0 || ::fstat(opened.file.get(), &status) != 0 || !S_ISREG(status.st_mode)
        || status.st_uid != ::geteuid())
        return std::nullopt;
    // The buffer usually takes in some of the content too; parsing stops after the "content" line,
    // and that position becomes contentOffset.
    std::string head(LongestRecord, '\0');
    const ssize_t got = readAt(opened.file.get(), head.data(), head.size(), 0);
    if (got <= 0)
        return std::nullopt;
    head.resize(std::size_t(got));
    auto entry = parsedRecord(head, opened.contentOffset);
    // The file must end exactly where its record says: a record of 150 bytes with size 1000 needs
    // a file of 1150 bytes, so a cut or extended entry is left out.
    if (!entry || status.st_size != opened.contentOffset + entry->size)
        return std::nullopt;
    opened.entry = std::move(*entry);
    opened.entry.name = name;
    return opened;
}

// A write over the file, or a put-back, holds a lock on it from before its entry is kept until
// the entry is dropped (FileOverwrite): such an entry is another window's save under way, not one
// that did not finish.
bool isBeingWritten(const OverwriteJournal::Entry& entry)
{
    const FileDescriptor file{::open(entry.path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || status.st_dev != entry.device
        || status.st_ino != entry.inode)
        return false;
    // The shared lock is refused with EWOULDBLOCK while another holder has an exclusive one. A
    // lock obtained here is just a probe and lasts no longer than the descriptor.
    return ::flock(file.get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

timespec now()
{
    timespec time{};
    ::clock_gettime(CLOCK_REALTIME, &time);
    return time;
}

// How long after its start a write over the file may still have touched it: a minute, and a
// second for every 10 MB read and written. A file modified later was changed by someone else.
time_t writeWindow(const OverwriteJournal::Entry& entry)
{
    // Old and new content of 50 MB each make 100 MB, hence 10 seconds on top of the 60.
    return 60 + time_t((entry.size + entry.newSize) / (10 << 20));
}

bool isLater(const timespec& time, const timespec& limit)
{
    return time.tv_sec > limit.tv_sec || (time.tv_sec == limit.tv_sec && time.tv_nsec > limit.tv_nsec);
}

bool hasContent(int file, const std::string& content)
{
    // The extra byte lets a small file that has grown show it in the first read. It also keeps the
    // buffer from being empty for empty content, where a read of zero bytes would look like the
    // end of any file.
    std::string chunk(std::min(content.size(), CopyChunk) + 1, '\0');
    std::size_t done = 0;
    for (;;) {
        const ssize_t got = readAt(file, chunk.data(), chunk.size(), off_t(done));
        if (got < 0)
            return false;
        if (got == 0)
            return done == content.size();
        // Bytes past the end of the content make this piece longer than the substr, so they count
        // as a difference. done therefore never exceeds content.size().
        if (std::string_view(content).substr(done, std::size_t(got)) != std::string_view(chunk.data(), std::size_t(got)))
            return false;
        done += std::size_t(got);
    }
}

// Makes each missing folder of the path, private to the user as the state folder should be.
void makeFolders(const std::string& path)
{
    std::size_t slash = 0;
    while (slash != std::string::npos) {
        // For "/a/b" the first round makes "/a"; the second finds no further slash and makes the
        // whole path, which ends the loop.
        slash = path.find('/', slash + 1);
        const std::string folder = path.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            fail(errno);
    }
}

} // namespace

OverwriteJournal::OverwriteJournal(std::string folder)
    : folder_(std::move(folder))
{
}

std::string OverwriteJournal::folderFor(const char* stateHome, const char* home)
{
    // A relative XDG_STATE_HOME is invalid and to be ignored.
    if (stateHome && stateHome[0] == '/')
        return std::string(stateHome) + "/rummagew";
    if (home && home[0] == '/')
        return std::string(home) + "/.local/state/rummagew";
    return {};
}

OverwriteJournal OverwriteJournal::ofUser()
{
    return OverwriteJournal(folderFor(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")));
}

int OverwriteJournal::openFolder(bool create) const
{
    // With no folder known, ENOENT makes entries() report nothing left over, while keep() fails.
    if (folder_.empty())
        fail(ENOENT);
    if (create)
        makeFolders(folder_);
    FileDescriptor folder{::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
    if (folder.get() < 0)
        fail(errno == ELOOP ? ENOTDIR : errno);
    struct stat status {};
    if (::fstat(folder.get(), &status) != 0)
        fail(errno);
    // Another user's folder could hand us entries that write their content over our files.
    if (status.st_uid != ::geteuid())
        fail(EPERM);
    // Rights that group or others hold on an existing folder are taken away, as entries contain
    // copies of the user's files.
    if ((status.st_mode & 077) != 0 && ::fchmod(folder.get(), 0700) != 0)
        fail(errno);
    return folder.release();
}

OverwriteJournal::Entry OverwriteJournal::keep(int file, const struct stat& state, const std::string& path, off_t newSize)
{
    const FileDescriptor folder{openFolder(true)};
    // If the file is still as an unfinished write left it, its present content may be torn, so the
    // new entry is copied from the earlier one, past that entry's record. In the other cases the
    // file's own content is the one to keep.
    if (auto earlier = openEntry(folder.get(), entryName(state.st_dev, state.st_ino));
        earlier && earlier->entry.device == state.st_dev && earlier->entry.inode == state.st_ino
        && examine(earlier->entry) == FileNow::AsLeft) {
        earlier->entry.newSize = newSize;
        return store(folder.get(), earlier->entry, earlier->file.get(), earlier->contentOffset);
    }
    Entry entry;
    // A later process may have another working directory, so a relative path would not lead it
    // back to the file.
    entry.path = std::filesystem::absolute(path).string();
    entry.device = state.st_dev;
    entry.inode = state.st_ino;
    entry.size = state.st_size;
    entry.modified = state.st_mtim;
    entry.newSize = newSize;
    return store(folder.get(), std::move(entry), file, 0);
}

OverwriteJournal::Entry OverwriteJournal::store(int folder, Entry entry, int source, off_t sourceOffset)
{
    entry.name = entryName(entry.device, entry.inode);
    // Taken before the copying starts, so the time the copy needs counts towards writeWindow as
    // well.
    entry.written = now();
    FileReplacement replacement(folder, entry.name, 0600);
    replacement.write(recordOf(entry));
    std::string chunk(CopyChunk, '\0');
    for (off_t done = 0; done < entry.size;) {
        // The limit keeps the content at the recorded size even if the source has grown; openEntry
        // would refuse a longer entry.
        const auto wanted = std::size_t(std::min<off_t>(off_t(chunk.size()), entry.size - done));
        const ssize_t got = readAt(source, chunk.data(), wanted, sourceOffset + done);
        if (got < 0)
            fail(errno);
        if (got == 0)
            fail(EIO); // the content is shorter than its record says
        replacement.write(std::string_view(chunk.data(), std::size_t(got)));
        done += got;
    }
    // Last, once the record and all entry.size bytes are written, because this is what gives the
    // entry its name.
    replacement.commit();
    return entry;
}

void OverwriteJournal::forget(const Entry& entry) const
{
    // The write it guarded is whole already; an entry that stays is dropped at the next start.
    try {
        const FileDescriptor folder{openFolder(false)};
        if (::unlinkat(folder.get(), entry.name.c_str(), 0) == 0)
            ::fsync(folder.get());
    } catch (const std::system_error&) {
    }
}

std::vector<OverwriteJournal::Entry> OverwriteJournal::entries() const
{
    std::vector<Entry> found;
    FileDescriptor folder;
    try {
        folder.reset(openFolder(false));
    } catch (const std::system_error& error) {
        // No folder means that nothing has been kept yet; other errors go to the caller.
        if (error.code() == std::errc::no_such_file_or_directory)
            return found;
        throw;
    }
    // closedir closes the descriptor its stream was opened on, so the listing gets a duplicate and
    // folder stays usable for openEntry.
    DIR* listing = ::fdopendir(::dup(folder.get()));
    if (!listing)
        fail(errno);
    while (const dirent* item = ::readdir(listing)) {
        const std::string_view name(item->d_name);
        // FileReplacement's named temporaries hold entries not yet whole.
        if (!name.starts_with(EntryPrefix) || name.find('.') != std::string_view::npos)
            continue;
        if (auto opened = openEntry(folder.get(), std::string(name)); opened && !isBeingWritten(opened->entry))
            found.push_back(std::move(opened->entry));
    }
    ::closedir(listing);
    std::sort(found.begin(), found.end(),
        [](const Entry& one, const Entry& other) { return isLater(other.written, one.written); });
    return found;
}

std::string OverwriteJournal::content(const Entry& entry) const
{
    const FileDescriptor folder{openFolder(false)};
    auto opened = openEntry(folder.get(), entry.name);
    // The entry is opened again by name, so its record is checked to be for the same file still.
    if (!opened || opened->entry.device != entry.device || opened->entry.inode != entry.inode)
        fail(ENOENT);
    std::string bytes(std::size_t(entry.size), '\0');
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t got = readAt(opened->file.get(), bytes.data() + done, bytes.size() - done,
            opened->contentOffset + off_t(done));
        if (got < 0)
            fail(errno);
        if (got == 0)
            fail(EIO);
        done += std::size_t(got);
    }
    return bytes;
}

OverwriteJournal::FileNow OverwriteJournal::examine(const Entry& entry) const
{
    const FileDescriptor file{::open(entry.path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)
        || status.st_dev != entry.device || status.st_ino != entry.inode)
        return FileNow::ChangedSince;
    // For an entry written at second 1000 with little content, a modification up to 1060 passes as
    // the write's own and one at 1061 means a later change.
    timespec latest = entry.written;
    latest.tv_sec += writeWindow(entry);
    if (isLater(status.st_mtim, latest))
        return FileNow::ChangedSince;
    // Comparing sizes first spares loading the kept content when it cannot match. content() throws
    // if the entry has gone, and so does this method then.
    if (status.st_size == entry.size && hasContent(file.get(), content(entry)))
        return FileNow::Whole;
    return FileNow::AsLeft;
}

OverwriteJournal::Entry OverwriteJournal::renew(const Entry& entry)
{
    const FileDescriptor folder{openFolder(false)};
    auto opened = openEntry(folder.get(), entry.name);
    if (!opened)
        fail(ENOENT);
    // A put-back writes the old content, so both sizes are the same now and writeWindow allows for
    // them. store() also sets a new start time; with the old one, a put-back cut short could look
    // like someone else's later change.
    opened->entry.newSize = opened->entry.size;
    return store(folder.get(), opened->entry, opened->file.get(), opened->contentOffset);
}
