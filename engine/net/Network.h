#pragma once
// Depends on: core.
//
// The state of the network worker as a whole, for runners that pace a virtual clock.

namespace engine::net {

// Transfers queued or running (HTTP requests and downloads) on the running engine's worker;
// 0 when no engine runs. Main thread.
int pendingTransfers();

}  // namespace engine::net
