#include "engine/net/Network.h"

#include "engine/core/Context.h"
#include "engine/net/Transfer.h"

// The running engine's worker, whichever kind this build has (libcurl's thread, or the page's
// fetches in a browser).
namespace engine::net {

void start(std::shared_ptr<Transfer> transfer) {
    if (Worker* worker = Context::find<Worker>()) {
        worker->start(std::move(transfer));
        return;
    }
    Result r;
    r.error = "no engine runs";
    if (transfer->done) transfer->done(std::move(r));
}

void wake() {
    if (Worker* worker = Context::find<Worker>()) worker->wake();
}

int pendingTransfers() {
    const Worker* worker = Context::find<Worker>();
    return worker ? worker->pending() : 0;
}

}  // namespace engine::net
