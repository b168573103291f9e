#include "aehost/ParamRegistry.h"

#include <map>
#include <stdexcept>
#include <string>

#include "common/Logging.h"

namespace quarn {

namespace {

std::map<std::int16_t, std::uint16_t>& registry() {
    static std::map<std::int16_t, std::uint16_t> entries;
    return entries;
}

}  // namespace

void registerParam(std::int16_t id, std::uint16_t index) {
    auto& entries = registry();
    if (entries.count(id) != 0) {
        logError("key {} already present", id);
        throw std::runtime_error("key " + std::to_string(id) + " already present in param map");
    }
    entries.emplace(id, index);
}

std::uint16_t paramIndex(std::int16_t id) {
    const auto& entries = registry();
    const auto found = entries.find(id);
    if (found == entries.end()) {
        const std::string text = "key " + std::to_string(id) + " not present in param map";
        logError("{}", text);
        throw std::runtime_error(text);
    }
    return found->second;
}

}  // namespace quarn
