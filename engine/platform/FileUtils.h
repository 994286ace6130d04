#pragma once
// Depends on: core.
//
// Finding the game's files: a default root (the assets folder) and search paths appended behind
// it, tried in order; and the writable folder for the settings store, captures and downloads.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class FileUtils {
public:
    // The running engine's files; null when no engine runs.
    static FileUtils* current();

    void setDefaultRoot(const std::filesystem::path& root);
    const std::filesystem::path& defaultRoot() const { return root_; }
    // Appends a search path (relative to the root, or absolute) behind the existing ones.
    void addSearchPath(std::string_view path);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }
    void clearSearchPaths();

    // The full path of a file: `name` under the root, then under each search path in order.
    // An absolute name is taken as it is. Empty when nothing exists.
    std::string fullPathForFilename(std::string_view name) const;
    bool isFileExist(std::string_view name) const { return !fullPathForFilename(name).empty(); }
    // The whole file found by fullPathForFilename, or nothing.
    std::optional<std::string> readText(std::string_view name) const;
    // Forgets the remembered answers of fullPathForFilename, so files added, removed or moved
    // since are found where they are now.
    void forgetResolvedPaths() { resolved_.clear(); }

    // The writable folder (created on demand); ends without a slash.
    const std::filesystem::path& writablePath() const { return writable_; }
    void setWritablePath(const std::filesystem::path& dir);

private:
    std::filesystem::path root_;
    std::vector<std::string> searchPaths_;
    std::filesystem::path writable_;
    mutable std::unordered_map<std::string, std::string> resolved_;
};

}  // namespace engine
