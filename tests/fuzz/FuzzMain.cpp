// The libFuzzer entry of the model load, for a key without a digest: the path where the bytes
// of a damaged file reach the loader.
#include <cstddef>
#include <cstdint>

#include "ModelLoadTarget.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quarn::fuzz::prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quarn::fuzz::loadModelFile(data, size, "");
    return 0;
}
