// Walks a directory tree with "*.*" and prints how many directories and files it reported,
// so that bench/walk.sh can time the walk against find and check that both saw the same tree.
#include "walk/TFileIterator.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    long directories = 0;
    long files = 0;
    TFileIterator walker;
    walker.OnProcessDir = [&](const std::string&) { ++directories; };
    walker.OnFoundFile = [&](const std::string&, const TSearchRec&) { ++files; };
    try {
        walker.Run("*.*", argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "walk_count: %s\n", error.what());
        return 1;
    }
    std::printf("directories %ld\nfiles %ld\n", directories, files);
    return 0;
}
