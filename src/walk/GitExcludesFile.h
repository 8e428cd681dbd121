#pragma once

#include <optional>
#include <string>
#include <string_view>

// Where git looks for the user's own ignore rules, found as git finds it but without running
// git: the last core.excludesFile of the system's configuration (/etc/gitconfig, or
// $GIT_CONFIG_SYSTEM; none with $GIT_CONFIG_NOSYSTEM), the user's ($XDG_CONFIG_HOME/git/config
// or ~/.config/git/config, then ~/.gitconfig; or $GIT_CONFIG_GLOBAL alone) and the
// repository's own (config in its git directory); without one $XDG_CONFIG_HOME/git/ignore, or
// ~/.config/git/ignore. "~/" and "~user/" start a home directory, any other relative name
// starts at the repository's root, where git runs. Include directives are not followed.
class GitExcludesFile {
public:
    // The value the system's and the user's files set; nullopt where they set none.
    static std::optional<std::string> userValue();
    // The file for a repository whose git directory and root (both ending in "/") are given;
    // empty for none (an empty value turns the file off).
    static std::string forRepository(const std::optional<std::string>& userValue, const std::string& gitDirectory,
        const std::string& root);
    // The last core.excludesFile of one file's text, its quotes and escapes read as git reads
    // them; nullopt when the text sets none.
    static std::optional<std::string> valueIn(std::string_view configText);

private:
    static void readInto(const std::string& file, std::optional<std::string>& value);
    static std::string resolved(const std::string& value, const std::string& root);
};
