#pragma once
#include <vector>

namespace at::indexing {
struct TensorIndex;  // <ATen/TensorIndexing.h>
}

namespace quarn {

// A list of LibTorch tensor indices as one node argument. Its special members live out of line
// so that code which only passes arguments along needs no <ATen/TensorIndexing.h>, one of
// LibTorch's heaviest headers; code that builds or reads the indices includes it.
class TensorIndexList {
public:
    TensorIndexList();
    TensorIndexList(std::vector<at::indexing::TensorIndex> indices);
    TensorIndexList(const TensorIndexList& other);
    TensorIndexList(TensorIndexList&& other) noexcept;
    TensorIndexList& operator=(const TensorIndexList& other);
    TensorIndexList& operator=(TensorIndexList&& other) noexcept;
    ~TensorIndexList();

    std::vector<at::indexing::TensorIndex> indices;
};

}  // namespace quarn
