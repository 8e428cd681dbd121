/*
 * Supplies the built-in file types, each a label paired with its masks, separated by semicolons.
 */
#include "match/FileTypes.h"

const std::array<TFileMaskTextObject, FileTypeCount>& builtInFileTypes()
{
    // Built on the first call and constant from then on; callers share this one table by
    // reference.
    static const std::array<TFileMaskTextObject, FileTypeCount> types{{
        {"All files (*.*)", "*.*"},
        {"Delphi source (*.pas,*.dpr)", "*.pas;*.dpr"},
        {"Delphi forms (*.dfm)", "*.dfm"},
        {"Pascal source (*.pas)", "*.pas"},
        {"C/C++ files (*.c,*.cpp,*.h)", "*.c;*.cpp;*.h"},
        {"C/C++ source (*.c,*.cpp)", "*.c;*.cpp"},
        {"C/C++ header files (*.h)", "*.h"},
        {"Assembler source (*.asm)", "*.asm"},
        {"Text files (*.txt)", "*.txt"},
        {"System files (*.bat;*.sys;*.ini)", "*.bat;*.sys;*.ini"},
    }};
    return types;
}
