#pragma once

#include <string_view>

// git's wildcard rules for a pattern against a path relative to the file the pattern comes
// from: "?" is one byte and "*" any run of bytes, neither matching "/"; "[...]" a set of
// bytes (ranges, "!" or "^" negating, "[:alpha:]" and the other classes), never "/"; "\" takes
// the next byte as it is; and "**" between slashes (or at either end) any number of whole
// directories: "**/x" x at any depth, "a/**" everything inside a, "a/**/b" a/b, a/x/b, ...
// Letter case counts.
bool wildMatch(std::string_view pattern, std::string_view path);
