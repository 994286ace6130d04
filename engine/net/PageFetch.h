#pragma once
// Depends on: core.
//
// The network worker of a browser build (emscripten; the page's one thread, no libcurl): the
// engine's GETs are not made here but handed to the page, which fetches each and gives the
// answer back. A transfer's completion runs inside answerPageRequest. Transfers cancelled
// before the page took them are dropped at the next wake (told "cancelled"); those the page has
// are answered all the same and told "cancelled" then. Main thread only.
//
//   nextPageRequest()        the next GET for the page to fetch, or none
//   answerPageRequest(...)   the page's answer to a request it took

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine::net {

struct PageRequest {
    int id = 0;
    std::string url;
    std::size_t maxBytes = 0;  // of the body
    double seconds = 0.0;      // the whole transfer (the connect and stall limits fold into it)
};

std::optional<PageRequest> nextPageRequest();
// status: the HTTP status (0: no answer); error: why there was none (empty when it answered).
// An id the page was never given, or already answered, is logged and ignored.
void answerPageRequest(int id, long status, std::string_view body, std::string_view error);

}  // namespace engine::net
