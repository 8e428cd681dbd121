#include "files/Trash.h"

#include "base/FileDescriptor.h"
#include "base/ReadRetry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int FolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr std::size_t NameMax = 255;
constexpr std::string_view InfoSuffix = ".trashinfo";

class NoTrashCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "trash"; }
    std::string message(int) const override { return "No trash can take a file of this volume."; }
};

const NoTrashCategory noTrashCategory;

std::error_code systemError(int code)
{
    return {code, std::generic_category()};
}

// A folder of the trash that only its user may own; made when missing, never through a link.
FileDescriptor ownFolder(int parent, const char* name, uid_t user)
{
    if (::mkdirat(parent, name, 0700) != 0 && errno != EEXIST)
        return FileDescriptor();
    FileDescriptor folder(::openat(parent, name, FolderFlags));
    struct stat status {};
    if (!folder || ::fstat(folder.get(), &status) != 0 || status.st_uid != user)
        return FileDescriptor();
    return folder;
}

// The files and info folders of a trash directory.
struct TrashFolders {
    FileDescriptor files;
    FileDescriptor info;
    explicit operator bool() const { return files && info; }
};

TrashFolders foldersOf(const FileDescriptor& trash, uid_t user)
{
    if (!trash)
        return {};
    return {ownFolder(trash.get(), "files", user), ownFolder(trash.get(), "info", user)};
}

std::string parentOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

bool isOnDevice(const std::string& path, dev_t device)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && status.st_dev == device;
}

// The highest folder above path still on device: the volume's top directory as path spells it.
std::string topDirectory(const std::string& path, dev_t device)
{
    std::string top = parentOf(path);
    if (!isOnDevice(top, device))
        return {};
    while (top != "/" && isOnDevice(parentOf(top), device))
        top = parentOf(top);
    return top;
}

// The device of path, or of the nearest folder above it that exists.
bool deviceOf(std::string path, dev_t& device)
{
    struct stat status {};
    while (::stat(path.c_str(), &status) != 0) {
        if (path == "/" || path.empty())
            return false;
        path = parentOf(path);
    }
    device = status.st_dev;
    return true;
}

// The administrator's sticky .Trash with a folder of the user's in it, else the user's own
// .Trash-UID; a .Trash that is a link or not sticky is not used.
TrashFolders volumeTrash(const std::string& top, uid_t user)
{
    const FileDescriptor topFolder(::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!topFolder)
        return {};
    const std::string uid = std::to_string(user);
    struct stat shared {};
    if (::fstatat(topFolder.get(), ".Trash", &shared, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(shared.st_mode)
        && (shared.st_mode & S_ISVTX) != 0) {
        const FileDescriptor sharedTrash(::openat(topFolder.get(), ".Trash", FolderFlags));
        if (sharedTrash) {
            TrashFolders folders = foldersOf(ownFolder(sharedTrash.get(), uid.c_str(), user), user);
            if (folders)
                return folders;
        }
    }
    return foldersOf(ownFolder(topFolder.get(), (".Trash-" + uid).c_str(), user), user);
}

// The file's own path, its folder's links resolved: the folder the descriptor holds, as the
// system names it, so that a start directory reached through a link still finds its volume's
// top. The listed path where the system cannot tell.
std::string realPathOf(int folder, const std::string& name, const std::string& listedPath)
{
    const std::string link = "/proc/self/fd/" + std::to_string(folder);
    std::string target(4096, '\0');
    for (;;) {
        const ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
        if (length < 0 || target.empty() || target[0] != '/')
            return listedPath;
        if (static_cast<std::size_t>(length) < target.size()) {
            target.resize(static_cast<std::size_t>(length));
            break;
        }
        target.resize(target.size() * 2);
    }
    return (target == "/" ? std::string() : target) + "/" + name;
}

// The base directory rules make missing folders of the data home private to the user; those
// already there keep their modes. A folder that cannot be made shows as a missing trash below.
void makeMissingFolders(const std::string& path)
{
    for (auto slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    ::mkdir(path.c_str(), 0700);
}

TrashFolders homeTrash(const std::string& home, uid_t user)
{
    makeMissingFolders(parentOf(home));
    return foldersOf(ownFolder(AT_FDCWD, home.c_str(), user), user);
}

// The URL escaping the trash's Path key asks for: all but unreserved bytes and "/".
std::string escaped(std::string_view path)
{
    constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')
            || byte == '-' || byte == '.' || byte == '_' || byte == '~' || byte == '/';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += Hex[byte >> 4];
            out += Hex[byte & 15];
        }
    }
    return out;
}

std::string trashInfo(const std::string& originalPath)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    return "[Trash Info]\nPath=" + escaped(originalPath) + "\nDeletionDate=" + date + "\n";
}

// The name in the trash: the file's own, else with ".N" added; cut so that its info file's name
// still fits.
std::string candidateName(const std::string& name, unsigned number)
{
    const std::string suffix = number == 1 ? std::string() : '.' + std::to_string(number);
    const std::size_t room = NameMax - InfoSuffix.size() - suffix.size();
    return name.substr(0, room) + suffix;
}

} // namespace

Trash::Trash(std::string homeTrash, uid_t user)
    : home(std::move(homeTrash))
    , user(user)
{
}

Trash Trash::ofUser()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* homeDirectory = std::getenv("HOME");
    std::string base;
    if (dataHome && dataHome[0] == '/')
        base = dataHome;
    else if (homeDirectory && homeDirectory[0] == '/')
        base = std::string(homeDirectory) + "/.local/share";
    return Trash(base.empty() ? std::string() : base + "/Trash", ::getuid());
}

std::error_code Trash::noTrash()
{
    return {1, noTrashCategory};
}

std::error_code Trash::take(int folder, const std::string& name, const std::string& listedPath, dev_t device) const
{
    const std::string path = realPathOf(folder, name, listedPath);
    TrashFolders trash;
    std::string recordedPath;
    dev_t homeDevice{};
    if (!home.empty() && deviceOf(home, homeDevice) && homeDevice == device) {
        trash = homeTrash(home, user);
        recordedPath = path;
    } else {
        const std::string top = topDirectory(path, device);
        if (top.empty())
            return noTrash();
        trash = volumeTrash(top, user);
        // Below a top directory the trash keeps the path relative to it.
        recordedPath = top == "/" ? path.substr(1) : path.substr(top.size() + 1);
    }
    struct stat files {};
    if (!trash || ::fstat(trash.files.get(), &files) != 0 || files.st_dev != device)
        return noTrash();
    const std::string info = trashInfo(recordedPath);
    for (unsigned number = 1; number != 0; ++number) {
        const std::string inTrash = candidateName(name, number);
        const std::string infoName = inTrash + std::string(InfoSuffix);
        // The info file is made first and exclusively: it reserves the name in the trash.
        const FileDescriptor infoFile(::openat(trash.info.get(), infoName.c_str(),
            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!infoFile && errno == EEXIST)
            continue;
        if (!infoFile)
            return systemError(errno);
        if (!writeAll(infoFile.get(), info)) {
            const int code = errno;
            ::unlinkat(trash.info.get(), infoName.c_str(), 0);
            return systemError(code);
        }
        // Never replaces a file in the trash, and moves the entry itself, never what it names.
        if (::renameat2(folder, name.c_str(), trash.files.get(), inTrash.c_str(), RENAME_NOREPLACE) == 0)
            return {};
        const int code = errno;
        ::unlinkat(trash.info.get(), infoName.c_str(), 0);
        if (code == EXDEV)
            return noTrash();
        if (code != EEXIST)
            return systemError(code);
    }
    return noTrash();
}
