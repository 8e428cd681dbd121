/*
 * Stores the path once, with the offset where the name starts.
 */
#include "walk/TSearchRec.h"

void TSearchRec::assign(std::string_view DirName, std::string_view Name, int directory)
{
    fullPath.assign(DirName);
    fullPath += Name;
    nameStart = DirName.size();
    this->directory = directory;
}
