// Fuzz target: a text through the runner's script parser, with and without a list of screen
// names. A parse either fails with a message naming a line of the text or gives commands that
// each carry a line of the text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/desktop/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t lines = 1;
    for (char c : text) lines += c == '\n' || c == '\r';
    for (const bool named : {false, true}) {
        const auto parsed = desktop::parseScript(text, "fuzz.script",
                                                 named ? std::vector<std::string>{"MainMenu", "GamePlaySceneSpa"}
                                                       : std::vector<std::string>{});
        if (parsed.error) {
            if (parsed.error->line < 0 || static_cast<size_t>(parsed.error->line) > lines) std::abort();
            (void)parsed.error->message();
            continue;
        }
        for (const auto& c : parsed.script.commands)
            if (c.line < 1 || static_cast<size_t>(c.line) > lines) std::abort();
    }
    return 0;
}
