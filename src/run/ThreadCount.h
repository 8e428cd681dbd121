#pragma once

// The cores this process may run on (its affinity mask, as taskset or a container sets it),
// at least 1.
unsigned availableCores();

// The scanning threads for a setting of the user's: 0 means one per available core.
unsigned threadsFor(unsigned setting);
