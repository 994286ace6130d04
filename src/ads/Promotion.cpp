#include "ads/Promotion.h"

#include "engine/core/Log.h"

Promotion* Promotion::getInstance() {
    static Promotion promotion;
    return &promotion;
}

void Promotion::callForLinks() {
    // The feed's requests come with the HTTP client; until then the cached keys stay "NULL".
    engine::log("promotion: callForLinks");
}
