#include "match/MaskList.h"

std::vector<std::string> splitMaskText(std::string_view maskText)
{
    std::vector<std::string> masks;
    for (auto separator = maskText.find(';'); separator != std::string_view::npos;
         separator = maskText.find(';')) {
        masks.emplace_back(maskText.substr(0, separator));
        maskText.remove_prefix(separator + 1);
    }
    masks.emplace_back(maskText);
    return masks;
}
