#pragma once

#include <QString>

#include <exception>

// What a box says of an error caught at a handler: its own message, but words for memory that
// ran out, whose what() names only the exception's type.
QString errorText(const std::exception& error);
