#pragma once
// The maker's cross-promotion feed: two small lists and their pictures from the promotion
// server, cached in the stored settings for the more-apps panel and the exit dialog.

class Promotion {
public:
    // The feed, created on first use.
    static Promotion* getInstance();
    // Starts the list requests.
    void callForLinks();

private:
    Promotion() = default;
};
