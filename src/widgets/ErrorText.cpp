/*
 * Turns a caught exception into display text, giving std::bad_alloc words of its own.
 */
#include "widgets/ErrorText.h"

#include <new>

QString errorText(const std::exception& error)
{
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return QStringLiteral("Out of memory");
    return QString::fromLocal8Bit(error.what());
}
