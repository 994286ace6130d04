#include "engine/net/Downloader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/net/Transfer.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace fs = std::filesystem;

struct Downloader::Pending {
    bool alive = true;  // main thread only
    std::mutex mutex;
    std::vector<std::weak_ptr<net::Transfer>> transfers;
};

namespace {

// A fresh temporary file beside `path`, open for writing; its name goes to `tmpName`.
std::FILE* openTemporary(const std::string& path, std::string& tmpName) {
    std::string pattern = path + ".XXXXXX.part";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = mkstemps(buffer.data(), 5);
    if (fd < 0) return nullptr;
    tmpName = buffer.data();
    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        ::close(fd);
        ::unlink(tmpName.c_str());
    }
    return file;
}

// Worker thread: keeps the file only when it is whole and a picture. Returns the error, or "".
std::string settle(const net::Result& r, const std::string& tmpName, const std::string& finalName) {
    std::string error = r.error;
    if (error.empty() && r.status != 200) error = "status " + std::to_string(r.status);
    if (error.empty()) {
        std::string why;
        if (!TextureCache::decodePngQuietly(tmpName, finalName, why)) error = "not a picture: " + why;
    }
    std::error_code ec;
    if (error.empty()) {
        fs::rename(tmpName, finalName, ec);
        if (ec) error = "cannot rename into place: " + ec.message();
    }
    if (!error.empty()) fs::remove(tmpName, ec);
    return error;
}

}  // namespace

Downloader::Downloader() : pending_(std::make_shared<Pending>()) {}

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
    if (any) net::wake();
}

void Downloader::setConnectionTimeout(int seconds) { connectSeconds_ = std::max(1, seconds); }

void Downloader::setTotalTimeout(int seconds) { totalSeconds_ = std::max(1, seconds); }

void Downloader::batchDownloadAsync(const std::vector<DownloadUnit>& units, const std::string& batchId) {
    for (const DownloadUnit& unit : units) {
        // The callbacks are those set when the batch starts.
        auto report = [pending = pending_, unit, batchId, onSuccess = onSuccess_, onError = onError_,
                       onProgress = onProgress_](std::string error, double expected, double received) {
            Director::instance().runOnMainThread([=] {
                if (!pending->alive) return;
                trace::emit("download", {{"url", unit.srcUrl}, {"ok", error.empty()}, {"file", unit.storagePath}});
                if (error.empty()) {
                    if (onProgress) onProgress(expected, received, unit.srcUrl, unit.customId);
                    if (onSuccess) onSuccess(unit.srcUrl, unit.storagePath, batchId);
                } else {
                    log("download: " + unit.srcUrl + ": " + error);
                    if (onError) onError({batchId, unit.customId, unit.srcUrl, error});
                }
            });
        };
        std::string tmpName;
        std::FILE* file = unit.storagePath.empty() ? nullptr : openTemporary(unit.storagePath, tmpName);
        if (!file) {
            report("cannot write beside " + unit.storagePath, 0, 0);
            continue;
        }
        auto transfer = std::make_shared<net::Transfer>();
        transfer->url = unit.srcUrl;
        transfer->limits.connectSeconds = connectSeconds_;
        transfer->limits.totalSeconds = totalSeconds_;
        transfer->limits.stallSeconds = std::min(5, totalSeconds_);
        transfer->limits.maxBytes = maxBytes_;
        transfer->sink = file;
        transfer->done = [file, tmpName, finalName = unit.storagePath, report, pending = pending_](net::Result&& r) {
            if (std::fclose(file) != 0 && r.error.empty()) r.error = "the file could not be written";
            std::string error = settle(r, tmpName, finalName);
            std::error_code ec;
            const double size = error.empty() ? static_cast<double>(fs::file_size(finalName, ec)) : 0.0;
            {
                std::lock_guard lock(pending->mutex);
                std::erase_if(pending->transfers, [](const auto& w) { return w.expired(); });
            }
            report(std::move(error), size, size);
        };
        {
            std::lock_guard lock(pending_->mutex);
            pending_->transfers.push_back(transfer);
        }
        net::start(std::move(transfer));
    }
}

}  // namespace engine
