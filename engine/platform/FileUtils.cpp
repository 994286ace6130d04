/*
 * Resolves file names against a root folder and a list of search paths, and remembers the answers.
 * Changing the root or the search paths empties that memory, since an old answer may no longer be
 * the first match. readText goes through the same lookup.
 */
#include "engine/platform/FileUtils.h"

#include <fstream>
#include <sstream>

#include "engine/core/Context.h"
#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

FileUtils* FileUtils::current() { return Context::find<FileUtils>(); }

void FileUtils::setDefaultRoot(const fs::path& root) {
    root_ = root;
    resolved_.clear();
}

void FileUtils::addSearchPath(std::string_view path) {
    searchPaths_.emplace_back(path);
    resolved_.clear();
}

void FileUtils::clearSearchPaths() {
    searchPaths_.clear();
    resolved_.clear();
}

std::string FileUtils::fullPathForFilename(std::string_view name) const {
    if (name.empty()) return {};
    std::string key(name);
    // A remembered answer may be empty: a relative name that was not found stays so until the
    // memory is cleared.
    if (auto it = resolved_.find(key); it != resolved_.end()) return it->second;
    std::error_code ec;
    std::string found;
    const fs::path asked(key);
    if (asked.is_absolute()) {
        if (fs::is_regular_file(asked, ec)) found = key;
    } else {
        if (fs::is_regular_file(root_ / asked, ec)) found = (root_ / asked).string();
        // Stops at the first match, so the root wins over search paths and earlier paths over
        // later ones.
        for (size_t i = 0; found.empty() && i < searchPaths_.size(); ++i) {
            const fs::path dir = fs::path(searchPaths_[i]).is_absolute() ? fs::path(searchPaths_[i])
                                                                         : root_ / searchPaths_[i];
            if (fs::is_regular_file(dir / asked, ec)) found = (dir / asked).string();
        }
    }
    // A file outside the assets (a download, a capture) may appear later: only remember those
    // that were found.
    if (!found.empty() || !asked.is_absolute()) resolved_.emplace(std::move(key), found);
    return found;
}

std::optional<std::string> FileUtils::readText(std::string_view name) const {
    const std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    // An empty file gives an empty string, not nullopt.
    out << in.rdbuf();
    return out.str();
}

void FileUtils::setWritablePath(const fs::path& dir) {
    writable_ = dir;
    std::error_code ec;
    // The error_code form does not throw; on failure the path stays set and only a warning is
    // logged.
    fs::create_directories(dir, ec);
    if (ec) warnf("writable folder %s cannot be created: %s", dir.c_str(), ec.message().c_str());
}

}  // namespace engine
