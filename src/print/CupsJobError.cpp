/*
 * Takes statuses up to IPP_STATUS_OK_EVENTS_COMPLETE as success and words an empty reason from the
 * status code.
 */
#include "print/CupsJobError.h"

#include <cups/cups.h>

std::string cupsJobError()
{
    if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return {};
    const char* reason = cupsLastErrorString();
    return reason && *reason ? reason : ippErrorString(cupsLastError());
}
