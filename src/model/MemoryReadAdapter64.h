#pragma once
#include <caffe2/serialize/read_adapter_interface.h>

#include <cstddef>
#include <cstdint>

#include "model/QuarnModel.h"

namespace quarn {

// Lets LibTorch's loader read a model file straight from memory. It does not own the bytes:
// its creator keeps them alive while the loader reads.
class QuarnModel::MemoryReadAdapter64 : public caffe2::serialize::ReadAdapterInterface {
public:
    MemoryReadAdapter64(const char* data, std::uint64_t size);
    ~MemoryReadAdapter64() override;

    std::size_t size() const override;
    // Copies at most the bytes present from `position` on and returns how many it copied.
    std::size_t read(std::uint64_t position, void* destination, std::size_t count,
                     const char* what = "") const override;

private:
    const char* data_;
    std::uint64_t size_;
};

}  // namespace quarn
