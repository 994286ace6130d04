#pragma once
// Depends on: core, director, render.
//
// The batch file downloader: each unit's URL is fetched on the network worker into a temporary
// file beside its storage path ("<storage path>.XXXXXX.part"), and renamed to the storage path
// only when the transfer is complete (status 200), the PNG header declares a size within the
// picture limits, and the file decodes as a picture. The picture is decoded there, once, and
// kept in the director's texture cache under the storage path for the rest of the run, so
// showing it costs no decoding. A failed, refused or partial download leaves nothing under
// the storage path. The callbacks run on the main thread, one success or one error per unit;
// destroying the downloader drops those still pending.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/PngHeader.h"

namespace engine {

struct DownloadUnit {
    std::string srcUrl;
    std::string storagePath;  // the final file name
    std::string customId;
};

struct DownloadError {
    std::string batchId;
    std::string customId;
    std::string url;
    std::string message;  // what went wrong, for the log
};

class Downloader {
public:
    // url, storage path, batch id.
    using SuccessCallback = std::function<void(const std::string&, const std::string&, const std::string&)>;
    using ErrorCallback = std::function<void(const DownloadError&)>;
    // bytes expected (0 when unknown), bytes received, url, custom id; once per unit, when its
    // bytes are all in.
    using ProgressCallback = std::function<void(double, double, const std::string&, const std::string&)>;

    Downloader();
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    void setSuccessCallback(SuccessCallback callback) { onSuccess_ = std::move(callback); }
    void setErrorCallback(ErrorCallback callback) { onError_ = std::move(callback); }
    void setProgressCallback(ProgressCallback callback) { onProgress_ = std::move(callback); }

    // Starts every unit of the batch; each reports with `batchId`. Units already running go on.
    void batchDownloadAsync(const std::vector<DownloadUnit>& units, const std::string& batchId);

    // Seconds to open a connection (default 4), for batches started afterwards.
    void setConnectionTimeout(int seconds);
    int getConnectionTimeout() const { return connectSeconds_; }
    // Seconds a whole download may take (default 20).
    void setTotalTimeout(int seconds);
    // Bytes a file may have (default 4 MB).
    void setMaxFileSize(std::size_t bytes) { maxBytes_ = bytes; }
    // What a downloaded picture may declare (default kDownloadedPictureLimits).
    void setPictureLimits(const PngLimits& limits) { pictureLimits_ = limits; }

    // Removes the temporary files of downloads that never finished (a run killed mid-way) from
    // `folder`: only regular files named as this downloader names them, only in that folder.
    // Returns how many went.
    static int removeLeftovers(const std::filesystem::path& folder);

private:
    struct Pending;
    std::shared_ptr<Pending> pending_;
    SuccessCallback onSuccess_;
    ErrorCallback onError_;
    ProgressCallback onProgress_;
    int connectSeconds_ = 4;
    int totalSeconds_ = 20;
    std::size_t maxBytes_ = 4u * 1024 * 1024;
    PngLimits pictureLimits_ = kDownloadedPictureLimits;
};

}  // namespace engine
