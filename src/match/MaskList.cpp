/*
 * Splits mask texts at semicolons, trims the pieces and tells folder names from paths.
 */
#include "match/MaskList.h"

namespace {

std::string_view withoutBlanks(std::string_view mask)
{
    const auto first = mask.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    // For "  *.c " the first kept byte is 2 and the last 4, giving a length of 4 - 2 + 1 = 3.
    return mask.substr(first, mask.find_last_not_of(" \t") - first + 1);
}

} // namespace

std::vector<std::string> splitMaskText(std::string_view maskText)
{
    std::vector<std::string> masks;
    for (auto separator = maskText.find(';'); separator != std::string_view::npos;
         separator = maskText.find(';')) {
        masks.emplace_back(withoutBlanks(maskText.substr(0, separator)));
        maskText.remove_prefix(separator + 1);
    }
    // The rest after the last ";" is a mask too, so an empty text gives one empty mask.
    masks.emplace_back(withoutBlanks(maskText));
    return masks;
}

std::string_view folderMask(std::string_view mask)
{
    while (mask.ends_with('/'))
        mask.remove_suffix(1);
    return mask;
}

std::string invalidFolderMasksMessage(std::string_view maskText)
{
    // Stops at the first path found: "a;b/c;d/e" reports "b/c".
    for (const std::string& mask : splitMaskText(maskText)) {
        // "/" is the root's path, though no slash is left once the trailing ones go.
        if (mask.starts_with('/') || folderMask(mask).find('/') != std::string_view::npos)
            return "invalid folder mask '" + mask + "' (expected a folder's name, not a path)";
    }
    return {};
}
