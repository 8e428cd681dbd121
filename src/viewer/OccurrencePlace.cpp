/*
 * Turns an occurrence in a file into a place to show, in the encoding the editor opened the file
 * with. A search by text first finds the place in the file and then goes the same way as a place
 * already known. Both give nothing where the encoding has no shown form.
 */
#include "viewer/OccurrencePlace.h"

#include "scan/HitFinder.h"

namespace {

std::optional<ShownEncoding> shownEncoding(const DecodedText& format)
{
    switch (format.encoding) {
    case TextEncoding::Latin1:
        return ShownEncoding::Latin1;
    case TextEncoding::Utf8:
        // The mark makes a difference for UTF-8 only; both byte orders of UTF-16 share one value.
        return format.hasByteOrderMark ? ShownEncoding::Utf8WithMark : ShownEncoding::Utf8;
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be:
        return ShownEncoding::Utf16;
    default:
        return std::nullopt; // chosen by the user after the file was opened
    }
}

} // namespace

std::optional<ShownPlace> OccurrencePlace::first(const std::string& path, const std::string& text, SearchType type,
    LetterCase letterCase, const DecodedText& format)
{
    if (text.empty())
        return std::nullopt;
    HitFinder hits;
    hits.setSearch(text, type, letterCase);
    const std::optional<TextPlace> place = hits.findFirst(path);
    if (!place)
        return std::nullopt;
    return of(path, *place, format);
}

std::optional<ShownPlace> OccurrencePlace::of(const std::string& path, TextPlace place, const DecodedText& format)
{
    const std::optional<ShownEncoding> encoding = shownEncoding(format);
    if (!encoding)
        return std::nullopt;
    return ShownPlace::of(path, place, *encoding);
}
