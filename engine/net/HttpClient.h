#pragma once
// The HTTP client singleton: GET requests with a tag and a response callback, run on a worker
// and answered on the main thread. Destroying the instance drops every pending callback.

namespace engine {

class HttpClient {
public:
    static HttpClient* getInstance();
    // Drops the client and every callback still pending; the next getInstance makes a new one.
    static void destroyInstance();
    static bool exists();
};

}  // namespace engine
