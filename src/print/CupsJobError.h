#pragma once

#include <string>

// Why the last request of this thread to CUPS failed, as CUPS words it; empty when it succeeded.
// Qt's print engine hands a finished job to CUPS and ignores the answer, so this is how a job
// that a removed queue or a stopped scheduler refused becomes known.
std::string cupsJobError();
