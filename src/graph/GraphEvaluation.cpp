/*
 * Evaluates a graph recursively from its output node down. Each visit answers from the node's kept
 * result, then from the cache, and only then visits the input nodes, fills inputs_ by argument
 * position and calls run(). A node shared by two consumers therefore runs once.
 */
#include <utility>

#include "common/Logging.h"
#include "common/ProgressCallback.h"
#include "graph/EvaluationPath.h"
#include "graph/NodeOp.h"

namespace quarn {

void checkProgressIfSet(ProgressCallback* progress) {
    if (progress) progress->check();
}

NodeResult NodeOp::evaluateGraph(ProgressCallback* progress, std::string path) {
    return evaluateVisit(progress, EvaluationPath{&path, nullptr, nullptr});
}

NodeResult NodeOp::evaluateVisit(ProgressCallback* progress, const EvaluationPath& received) {
    checkProgressIfSet(progress);
    // Links to the caller's entry by pointer, so the path is a chain through the live stack frames
    // and must not be kept after the visit returns.
    const EvaluationPath label{received.start, this, &received};
    logDebug("\n{}", received);

    if (evaluated_) {
        logDebug("{} has evaluated result ", name());
        return result_;
    }
    // A cached node is answered without touching its sub-graph; it is not marked evaluated, so
    // a later visit asks the cache again.
    if (auto cached = cachedResult()) {
        logInfo("op {} is cached", name());
        return *cached;
    }
    logInfo("op {} is not cached", name());

    // Must precede the loop: the inputs run inside it, and an offer made later would find them
    // already evaluated.
    offerDestinations();
    for (std::size_t position = 0; position < args_.size(); ++position) {
        const OpArgument& argument = args_[position];
        const auto slot = static_cast<std::int32_t>(position);
        if (const auto* node = std::get_if<argNode>(&argument)) {
            NodeResult result = requireNode(*node)->evaluateVisit(progress, label);
            inputs_[slot].emplace<nodeInputSingleIndex>(std::move(result));
        } else if (const auto* list = std::get_if<argNodeList>(&argument)) {
            std::vector<NodeResult> results;
            results.reserve(list->size());
            for (const auto& listed : *list) results.push_back(requireNode(listed)->evaluateVisit(progress, label));
            inputs_[slot].emplace<nodeInputListIndex>(std::move(results));
        }
    }

    checkProgressIfSet(progress);
    logDebug("run {}", label);
    NodeResult result = run();
    destination_ = at::Tensor();
    // A cancel here discards the result: the node stays unevaluated and nothing is cached.
    checkProgressIfSet(progress);

    // Reached only when run() returned. After an exception, inputs that finished keep their
    // results, so another evaluation resumes from them.
    evaluated_ = true;
    result_ = result;
    if (cache_) storeResult(result, hash());
    return result;
}

}  // namespace quarn
