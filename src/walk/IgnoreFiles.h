#pragma once

#include "walk/IgnoreRules.h"
#include "walk/RulesFile.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The files of ignore rules one run reads, for the scopes of all its walks: each read with
// RulesFile's caps, the user's own excludes read once, and the files left unread for their size
// kept for the run to report, as git warns of them. Safe to use from any thread.
class IgnoreFiles {
public:
    enum class Trouble {
        PatternFileTooLarge,
        GitFileTooLarge
    };
    struct Skipped {
        std::string path;
        Trouble trouble;
        bool operator==(const Skipped&) const = default;
    };

    // Reads the system's and the user's git configuration for core.excludesFile.
    IgnoreFiles();

    // The rules of the file name in directory (a descriptor, or AT_FDCWD with an absolute name),
    // whose path ends in "/" (empty with an absolute name); null when there are none.
    std::shared_ptr<const IgnoreRules> patterns(int directory, const std::string& directoryPath, const std::string& name,
        RulesFile::Links links) const;
    // The user's excludes in the repository whose git directory and root (both ending in "/")
    // are given; one read for every repository that names the same file.
    std::shared_ptr<const IgnoreRules> userExcludes(const std::string& gitDirectory, const std::string& root) const;
    // The git directory that holds info/exclude and config for the repository at root (ending
    // in "/"): its .git, or for a worktree or submodule whose .git is a file, the directory that
    // file names, or that one's common directory when it has one; empty when none is found.
    std::string gitDirectory(const std::string& root) const;

    // The files left unread since the last call, each once in a run.
    std::vector<Skipped> takeSkipped() const;

private:
    void skip(const std::string& path, Trouble trouble) const;
    std::string lineOf(const std::string& path) const;

    std::optional<std::string> userValue;
    mutable std::mutex mutex; // guards what follows
    mutable std::map<std::string, std::shared_ptr<const IgnoreRules>> userRules;
    mutable std::set<std::string> skippedPaths;
    mutable std::vector<Skipped> skipped;
};
