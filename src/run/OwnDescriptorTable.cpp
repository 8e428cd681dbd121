#include "run/OwnDescriptorTable.h"

#include <unistd.h>

bool takeOwnDescriptorTable()
{
    return ::close_range(3, ~0U, CLOSE_RANGE_UNSHARE) == 0;
}
