#include "app/UserOnlySockets.h"

#include "base/FileDescriptor.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace UserOnlySockets {

std::optional<uid_t> peerUser(int socketDescriptor)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
}

bool isOwnUser(std::optional<uid_t> peer, uid_t user)
{
    return peer && *peer == user;
}

std::string privateFolder(const char* runtimeDirectory, const std::string& temporaryFolder, uid_t user)
{
    if (runtimeDirectory && *runtimeDirectory && isPrivateFolder(runtimeDirectory, user))
        return runtimeDirectory;
    const std::string own = fallbackFolder(temporaryFolder, user);
    // A umask that takes the owner's own bits must not leave a folder we cannot use.
    if (::mkdir(own.c_str(), 0700) == 0)
        ::chmod(own.c_str(), 0700);
    // One made first by someone else is not taken over: it stays theirs.
    return isPrivateFolder(own, user) ? own : std::string();
}

std::string fallbackFolder(const std::string& temporaryFolder, uid_t user)
{
    return temporaryFolder + "/rummagew-" + std::to_string(user);
}

bool isPrivateFolder(const std::string& path, uid_t user)
{
    // Opened, not looked up by name twice: what is checked is what the name holds now.
    const FileDescriptor folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    return folder && ::fstat(folder.get(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == user
        && (status.st_mode & 0777) == 0700;
}

} // namespace UserOnlySockets
