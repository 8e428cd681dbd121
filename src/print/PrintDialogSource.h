#pragma once

#include "report/SearchSummary.h"

#include <string>

// What the print dialog takes from the main window when it is created: the settings file, the
// hints switch and the account of the last search that the list report prints.
struct PrintDialogSource {
    std::string IniFileName;
    bool ShowHints = true;
    SearchSummary Search;
};
