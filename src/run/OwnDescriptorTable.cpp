#include "run/OwnDescriptorTable.h"

#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define RUMMAGE_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define RUMMAGE_THREAD_SANITIZER 1
#endif

bool takeOwnDescriptorTable()
{
#if defined(RUMMAGE_THREAD_SANITIZER)
    // ThreadSanitizer keeps one account of descriptors for the process: the same number in two
    // tables would look to it like a race on one descriptor.
    return false;
#else
    return ::close_range(3, ~0U, CLOSE_RANGE_UNSHARE) == 0;
#endif
}
