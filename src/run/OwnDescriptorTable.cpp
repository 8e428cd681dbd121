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

bool takeOwnDescriptorTable([[maybe_unused]] int keep)
{
#if defined(RUMMAGE_THREAD_SANITIZER)
    // ThreadSanitizer keeps one account of descriptors for the process: the same number in two
    // tables would look to it like a race on one descriptor.
    return false;
#elif !RUMMAGE_HAVE_CLOSE_RANGE
    // A C library without close_range: as where the kernel refuses it.
    return false;
#else
    if (keep < 3)
        return ::close_range(3, ~0U, CLOSE_RANGE_UNSHARE) == 0;
    if (::close_range(static_cast<unsigned>(keep) + 1, ~0U, CLOSE_RANGE_UNSHARE) != 0)
        return false;
    if (keep > 3)
        ::close_range(3, static_cast<unsigned>(keep) - 1, 0);
    return true;
#endif
}
