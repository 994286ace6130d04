#include "engine/core/Json.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace engine {
namespace {

using nlohmann::json;

// Builds the value from the parser's events, counting the depth; returning false from an event
// stops the parser there.
class BoundedBuilder final : public nlohmann::json_sax<json> {
public:
    explicit BoundedBuilder(int maxDepth) : maxDepth_(maxDepth) {}

    json root;
    std::string error;

    bool null() override { return add(nullptr); }
    bool boolean(bool v) override { return add(v); }
    bool number_integer(number_integer_t v) override { return add(v); }
    bool number_unsigned(number_unsigned_t v) override { return add(v); }
    bool number_float(number_float_t v, const string_t&) override { return add(v); }
    bool string(string_t& v) override { return add(std::move(v)); }
    bool binary(binary_t& v) override { return add(json::binary(std::move(v))); }

    bool start_object(std::size_t) override { return open(json::object()); }
    bool key(string_t& k) override {
        key_ = std::move(k);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(json::array()); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t, const std::string&, const json::exception& e) override {
        // "[json.exception.parse_error.101] parse error at ..." -> "parse error at ..."
        std::string what = e.what();
        if (const size_t close = what.find("] "); what.starts_with("[json.") && close != std::string::npos)
            what.erase(0, close + 2);
        error = "not JSON (" + what + ")";
        return false;
    }

private:
    json* place(json&& v) {
        if (stack_.empty()) {
            root = std::move(v);
            return &root;
        }
        json& parent = *stack_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return &parent.back();
        }
        json& slot = parent[key_];
        slot = std::move(v);
        return &slot;
    }

    bool add(json&& v) {
        place(std::move(v));
        return true;
    }

    bool open(json&& container) {
        if (static_cast<int>(stack_.size()) >= maxDepth_) {
            error = "nested deeper than " + std::to_string(maxDepth_) + " levels";
            return false;
        }
        stack_.push_back(place(std::move(container)));
        return true;
    }

    bool close() {
        stack_.pop_back();
        return true;
    }

    int maxDepth_;
    std::vector<json*> stack_;  // the open arrays and objects, outermost first
    std::string key_;           // the member name the next value of an object goes under
};

}  // namespace

JsonRead readJson(std::string_view text, const JsonLimits& limits) {
    JsonRead out;
    if (text.size() > limits.maxBytes) {
        out.error = "longer than " + std::to_string(limits.maxBytes) + " bytes";
        return out;
    }
    // The parser takes a NUL byte for the end of the input and would read "{...}\0junk" as
    // the object alone; JSON text holds no raw NUL anywhere, so such a text is refused whole.
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
        out.error = "not JSON (a NUL byte at offset " + std::to_string(nul) + ")";
        return out;
    }
    BoundedBuilder builder(limits.maxDepth);
    bool ok = false;
    try {
        ok = json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json, true);
    } catch (const std::bad_alloc&) {
        builder.error = "too large to read";
    } catch (const json::exception& e) {
        builder.error = std::string("not JSON (") + e.what() + ")";
    }
    if (!ok || !builder.error.empty()) {
        out.error = builder.error.empty() ? "not JSON" : std::move(builder.error);
        return out;
    }
    out.value = std::move(builder.root);
    return out;
}

JsonRead readJsonFile(const std::filesystem::path& file, const JsonLimits& limits) {
    JsonRead out;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!in) {
        out.error = std::string("cannot be read (") + std::strerror(errno) + ")";
        return out;
    }
    // One byte more than the limit tells a file at the limit from a longer one, without
    // reading the rest of a huge file.
    std::string text;
    char buffer[16384];
    while (text.size() <= limits.maxBytes) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, in.get());
        text.append(buffer, n);
        if (n < sizeof buffer) break;
    }
    if (std::ferror(in.get())) {
        out.error = std::string("cannot be read (") + std::strerror(errno) + ")";
        return out;
    }
    return readJson(text, limits);
}

}  // namespace engine
