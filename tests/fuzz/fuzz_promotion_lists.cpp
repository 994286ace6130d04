// Fuzz target: a text from the promotion server read as both lists, and every id they give
// checked as a store id. A list is either refused or read into at most four ids whose picture
// addresses are http or https.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ads/Promotion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto httpOrEmpty = [](const std::string& url) {
        return url.empty() || url.starts_with("http://") || url.starts_with("https://");
    };
    if (auto list = Promotion::parsePromotionList(text)) {
        if (list->thumbnailIds.size() > 4 || !httpOrEmpty(list->thumbnailUrl) || !httpOrEmpty(list->promotionUrl)) std::abort();
        for (const auto& id : list->thumbnailIds) (void)Promotion::isStoreId(id);
        (void)Promotion::isStoreId(list->promotionId);
    }
    if (auto list = Promotion::parseExitList(text)) {
        if (!httpOrEmpty(list->pictureUrl)) std::abort();
        for (const auto& id : list->ids) (void)Promotion::isStoreId(id);
    }
    return 0;
}
