/*
 * Copies the framework value out of each node result; an empty list gives an empty list.
 */
#include "values/NodeResult.h"

namespace quarn {

std::vector<QuarnIValue> unwrapResults(std::vector<NodeResult> results) {
    std::vector<QuarnIValue> values;
    values.reserve(results.size());
    for (const auto& result : results) values.push_back(std::get<nodeResultValueIndex>(result));
    return values;
}

}  // namespace quarn
