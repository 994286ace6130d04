/*
 * Fetches files through the network worker and lets each one take its final name only after it has
 * passed the checks. For each unit, batchDownloadAsync opens a temporary file and gives it to a
 * transfer as its sink; the transfer's done callback closes the file, has settle check, decode and
 * rename it, and posts the outcome to the main thread. Pending is shared with those callbacks and
 * outlives the downloader: its flag silences late reports, and its list lets the destructor cancel
 * what still runs.
 */
#include "engine/net/Downloader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/net/Transfer.h"
#include "engine/render/PngHeader.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace fs = std::filesystem;

// Owned jointly by the downloader and the closures it hands out, so they can still read it once
// the downloader is gone. The list holds weak pointers and keeps no finished transfer alive.
struct Downloader::Pending {
    bool alive = true;  // main thread only
    // Guards transfers, which batches add to and done callbacks prune.
    std::mutex mutex;
    std::vector<std::weak_ptr<net::Transfer>> transfers;
};

namespace {

// Temporary files are "<final name>.XXXXXX.part", the six characters made by mkstemps.
constexpr std::string_view kPartSuffix = ".part";
// Must equal the number of X in openTemporary's pattern, or removeLeftovers would not recognise
// the names.
constexpr size_t kUniqueChars = 6;

bool isTemporaryName(std::string_view name) {
    if (!name.ends_with(kPartSuffix)) return false;
    name.remove_suffix(kPartSuffix.size());
    // Room for the dot and at least one character of the final name, which also keeps the index
    // from wrapping below zero. "a.png.Ab12Cd" has 12 characters and its dot at 12 - 6 - 1 = 5;
    // ".Ab12Cd" has only 7 and is rejected.
    if (name.size() < kUniqueChars + 2 || name[name.size() - kUniqueChars - 1] != '.') return false;
    const auto unique = name.substr(name.size() - kUniqueChars);
    return std::all_of(unique.begin(), unique.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// A fresh temporary file beside `path`, open for writing; its name goes to `tmpName`. Null
// with the system's reason in `why` when it cannot be made.
std::FILE* openTemporary(const std::string& path, std::string& tmpName, std::string& why) {
    std::string pattern = path + ".XXXXXX" + std::string(kPartSuffix);
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkstemps fills in the X characters in place, hence the writable, null-terminated buffer, and
    // creates the file exclusively, so two downloads to one path get separate files. The suffix
    // length tells it where the X characters end.
    const int fd = mkstemps(buffer.data(), static_cast<int>(kPartSuffix.size()));
    if (fd < 0) {
        why = std::strerror(errno);
        return nullptr;
    }
    tmpName = buffer.data();
    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        // Read before close and unlink, which may overwrite errno. A failed fdopen leaves the
        // descriptor ours to close.
        why = std::strerror(errno);
        ::close(fd);
        ::unlink(tmpName.c_str());
    }
    return file;
}

// Worker thread: keeps the file only when it is whole and a picture within `limits`, decoded
// into `picture`. Returns the error, or "".
std::string settle(const net::Result& r, const std::string& tmpName, const std::string& finalName,
                   const PngLimits& limits, Ref<Texture>& picture) {
    std::string error = r.error;
    // An answer such as 404 can come without an error, its body written to the file like any
    // other.
    if (error.empty() && r.status != 200) error = "status " + std::to_string(r.status);
    if (error.empty()) {
        // The declared size first: a small file may declare a picture of gigabytes.
        if (std::string why = checkPngFile(tmpName, limits); !why.empty()) error = "refused picture: " + why;
    }
    if (error.empty()) {
        std::string why;
        picture = TextureCache::decodePngQuietly(tmpName, finalName, why);
        if (!picture) error = "not a picture: " + why;
    }
    std::error_code ec;
    if (error.empty()) {
        // Last of the steps, so a failed download leaves an older file of that name untouched. The
        // new file is in the same folder, which lets the rename replace the old one in a single
        // step.
        fs::rename(tmpName, finalName, ec);
        if (ec) error = "cannot rename into place: " + ec.message();
    }
    if (!error.empty()) {
        // The picture may be decoded already when the rename fails; it must not go out with an
        // error, since report caches whatever picture it is given.
        picture.reset();
        fs::remove(tmpName, ec);
    }
    return error;
}

}  // namespace

// A name does not tell a dead download from a running one, so call this before downloads into the
// folder start. A folder that cannot be opened gives 0.
int Downloader::removeLeftovers(const std::filesystem::path& folder) {
    int removed = 0;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code fileEc;
        if (!isTemporaryName(it->path().filename().string()) || !it->is_regular_file(fileEc)) continue;
        // A false result without an error means the file was already gone; it is neither counted
        // nor warned about. The separate fileEc lets the walk go on after one file fails.
        if (fs::remove(it->path(), fileEc)) ++removed;
        else if (fileEc) warn("download: cannot remove the leftover " + it->path().string() + ": " + fileEc.message());
    }
    if (removed > 0) logf("download: removed %d unfinished download(s) of an earlier run from %s", removed, folder.c_str());
    return removed;
}

Downloader::Downloader() : pending_(std::make_shared<Pending>()) {}

// Must run on the main thread, because alive has no lock. The flag stops reports already posted,
// and cancelled reaches transfers still unfinished.
Downloader::~Downloader() {
    pending_->alive = false;
    bool any = false;
    {
        std::lock_guard lock(pending_->mutex);
        for (auto& weak : pending_->transfers)
            if (auto t = weak.lock()) {
                t->cancelled = true;
                any = true;
            }
        pending_->transfers.clear();
    }
    // Outside the lock on purpose: wake may run done callbacks on this very thread, and they take
    // the same mutex.
    if (any) net::wake();
}

void Downloader::setConnectionTimeout(int seconds) { connectSeconds_ = std::max(1, seconds); }

void Downloader::setTotalTimeout(int seconds) { totalSeconds_ = std::max(1, seconds); }

void Downloader::batchDownloadAsync(const std::vector<DownloadUnit>& units, const std::string& batchId) {
    for (const DownloadUnit& unit : units) {
        // The callbacks are those set when the batch starts.
        Director& director = engine::director();
        // Does not capture this, since the report may run after the downloader is destroyed;
        // pending is what tells.
        auto report = [&director, pending = pending_, unit, batchId, onSuccess = onSuccess_, onError = onError_,
                       onProgress = onProgress_](std::string error, double expected, double received,
                                                 Ref<Texture> picture) {
            director.runOnMainThread([=, &director] {
                // Tested when the report runs, not when it is posted. A dropped report caches no
                // picture, though the file may already be under its final name.
                if (!pending->alive) return;
                trace::emit("download", {{"url", unit.srcUrl}, {"ok", error.empty()}, {"file", unit.storagePath}});
                // Decoded once, on the worker: the screens that show it find it in the cache.
                if (picture) director.textureCache().keep(unit.storagePath, picture);
                if (error.empty()) {
                    if (onProgress) onProgress(expected, received, unit.srcUrl, unit.customId);
                    if (onSuccess) onSuccess(unit.srcUrl, unit.storagePath, batchId);
                } else {
                    warn("download: " + unit.srcUrl + ": " + error);
                    if (onError) onError({batchId, unit.customId, unit.srcUrl, error});
                }
            });
        };
        // The initial reason stands when the storage path is empty and openTemporary is not
        // called.
        std::string tmpName, why = "no storage path";
        std::FILE* file = unit.storagePath.empty() ? nullptr : openTemporary(unit.storagePath, tmpName, why);
        if (!file) {
            report("cannot write beside " + unit.storagePath + " (" + why + ")", 0, 0, nullptr);
            continue;
        }
        auto transfer = std::make_shared<net::Transfer>();
        transfer->url = unit.srcUrl;
        transfer->limits.connectSeconds = connectSeconds_;
        transfer->limits.totalSeconds = totalSeconds_;
        // The stall limit never exceeds the total: a total of 20 gives 5, a total of 3 gives 3.
        transfer->limits.stallSeconds = std::min(5, totalSeconds_);
        transfer->limits.maxBytes = maxBytes_;
        // The transfer only borrows the file. done closes it, so done has to run exactly once.
        transfer->sink = file;
        transfer->done = [file, tmpName, finalName = unit.storagePath, report, pending = pending_,
                          limits = pictureLimits_](net::Result&& r) {
            // Closing flushes the buffered bytes, so a full disk may show only here, and settle
            // must not read the file before this. An earlier error is kept.
            if (std::fclose(file) != 0 && r.error.empty())
                r.error = std::string("the file could not be written (") + std::strerror(errno) + ")";
            Ref<Texture> picture;
            std::string error = settle(r, tmpName, finalName, limits, picture);
            std::error_code ec;
            // The size on disk serves as both expected and received: a file of 2048 bytes reports
            // 2048 of 2048.
            const double size = error.empty() ? static_cast<double>(fs::file_size(finalName, ec)) : 0.0;
            {
                std::lock_guard lock(pending->mutex);
                std::erase_if(pending->transfers, [](const auto& w) { return w.expired(); });
            }
            report(std::move(error), size, size, std::move(picture));
        };
        {
            std::lock_guard lock(pending_->mutex);
            pending_->transfers.push_back(transfer);
        }
        // Listed first, so the destructor can reach the transfer, and started with the lock
        // released, because start may call done at once, for instance for an address it refuses.
        net::start(std::move(transfer));
    }
}

}  // namespace engine
