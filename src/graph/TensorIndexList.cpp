#include "graph/TensorIndexList.h"

#include <ATen/TensorIndexing.h>

#include <utility>

namespace quarn {

TensorIndexList::TensorIndexList() = default;
TensorIndexList::TensorIndexList(std::vector<at::indexing::TensorIndex> list) : indices(std::move(list)) {}
TensorIndexList::TensorIndexList(const TensorIndexList& other) = default;
TensorIndexList::TensorIndexList(TensorIndexList&& other) noexcept = default;
TensorIndexList& TensorIndexList::operator=(const TensorIndexList& other) = default;
TensorIndexList& TensorIndexList::operator=(TensorIndexList&& other) noexcept = default;
TensorIndexList::~TensorIndexList() = default;

}  // namespace quarn
