#pragma once

#include <string>
#include <system_error>

#include <sys/types.h>

// The freedesktop trash of one user, so that the desktop's trash can list and restore what went
// into it: a file on the volume of the home trash goes there; a file on another volume goes to
// that volume's own trash at its top directory (.Trash/UID when the administrator made a
// sticky .Trash, else .Trash-UID), never across volumes. Each file gets its .trashinfo (the
// original path, the time) before it moves, under a name no other file in the trash has.
class Trash {
public:
    Trash(std::string homeTrash, uid_t user);
    // $XDG_DATA_HOME/Trash (~/.local/share/Trash by default) of the user running the program.
    static Trash ofUser();

    // Moves the entry name of the open folder, listed at listedPath, a file on device, into the
    // trash. The trash keeps the path the system knows the folder by. A refusal because no
    // trash can take it reads as noTrash().
    std::error_code take(int folder, const std::string& name, const std::string& listedPath, dev_t device) const;

    static std::error_code noTrash();
    const std::string& homeDirectory() const { return home; }

private:
    std::string home;
    uid_t user;
};
