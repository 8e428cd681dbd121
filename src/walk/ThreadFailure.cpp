/*
 * Lets one atomic exchange pick whose exception is kept; later ones only request the stop again.
 */
#include "walk/ThreadFailure.h"

void ThreadFailure::keep(std::exception_ptr error) noexcept
{
    if (!taken.exchange(true, std::memory_order_acq_rel))
        first = std::move(error);
    stop.request_stop();
}

void ThreadFailure::rethrow() const
{
    if (first)
        std::rethrow_exception(first);
}
