/*
 * Judges a finished PDF by its last 64 bytes and the four bytes that its closing offset points at;
 * nothing between is parsed.
 */
#include "print/CompletePdf.h"

#include "base/ReadRetry.h"

#include <charconv>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads exactly size bytes at offset, or nothing.
std::string bytesAt(int descriptor, off_t offset, std::size_t size)
{
    std::string bytes(size, '\0');
    // A failed read gives an empty string, which matches neither "startxref" nor "xref", so the
    // caller needs no error path of its own.
    return readAllAt(descriptor, bytes.data(), size, offset) ? bytes : std::string();
}

std::string_view withoutLeadingBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\r' || text.front() == '\n'))
        text.remove_prefix(1);
    return text;
}

} // namespace

bool isCompletePdf(int descriptor)
{
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return false;
    constexpr off_t TailSize = 64;
    const off_t tailSize = status.st_size < TailSize ? status.st_size : TailSize;
    const std::string tail = bytesAt(descriptor, status.st_size - tailSize, static_cast<std::size_t>(tailSize));
    const std::size_t mark = tail.rfind("startxref");
    if (mark == std::string::npos)
        return false;
    std::string_view rest = withoutLeadingBlanks(std::string_view(tail).substr(mark + 9));
    off_t offset = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), offset);
    // The four bytes of "xref" must fit in the file: with 1000 bytes, 996 is the last offset
    // accepted. A number that is missing or overflows off_t fails here too.
    if (error != std::errc() || offset < 0 || offset > status.st_size - 4)
        return false;
    rest = withoutLeadingBlanks(rest.substr(static_cast<std::size_t>(end - rest.data())));
    // Only blanks may follow the five characters of "%%EOF".
    if (!rest.starts_with("%%EOF") || !withoutLeadingBlanks(rest.substr(5)).empty())
        return false;
    return bytesAt(descriptor, offset, 4) == "xref";
}
