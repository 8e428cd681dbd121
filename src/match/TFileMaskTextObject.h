#pragma once

#include <string>

// One file type of the file-type drop-down: what the user reads and the masks it stands for.
struct TFileMaskTextObject {
    std::string Description;
    std::string MaskText;
};
