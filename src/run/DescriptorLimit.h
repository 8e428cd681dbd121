#pragma once

#include <cstddef>

// Raises the soft limit on open descriptors to the hard one, at program start: a search on many
// threads holds many directories and files open at once, and the usual soft limit of 1024 is a
// leftover of select(), which the program does not use.
void raiseDescriptorLimit();

// Descriptors the process may still open: its soft limit less those open now.
std::size_t descriptorsLeft();
