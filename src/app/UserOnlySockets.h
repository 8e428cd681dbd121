#pragma once

#include <optional>
#include <string>

#include <sys/types.h>

// What keeps the single-instance socket to one user on Linux: a folder no other user can enter
// or fill, and the user of the process at the other end of a connection.
namespace UserOnlySockets {

// The user of the process at the other end of a connected local socket; none when the kernel
// does not say.
std::optional<uid_t> peerUser(int socketDescriptor);
// Only a peer known to run as our own user is talked to; root is no exception either way.
bool isOwnUser(std::optional<uid_t> peer, uid_t user);

// runtimeDirectory ($XDG_RUNTIME_DIR) when it is the user's private folder; else
// fallbackFolder(), made when missing, when that is private; else empty.
std::string privateFolder(const char* runtimeDirectory, const std::string& temporaryFolder, uid_t user);
// "<temporaryFolder>/rummagew-<user id>".
std::string fallbackFolder(const std::string& temporaryFolder, uid_t user);
// A folder, not a link to one, owned by the user and open to nobody else (mode 0700).
bool isPrivateFolder(const std::string& path, uid_t user);

} // namespace UserOnlySockets
