#include "model/ModelBytes.h"

#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>

#include "ModelKeys.h"
#include "common/Failure.h"
#include "common/Logging.h"
#include "common/Text.h"
#include "platform/os/RegularFile.h"
#include "platform/os/TextEncoding.h"

#if !defined(__BYTE_ORDER__) || __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "model files are scrambled in little-endian words; this code reads them natively"
#endif

namespace quarn {

namespace {

constexpr std::align_val_t bufferAlignment{64};

}  // namespace

void alignedBufferDeleter(char* block) { ::operator delete[](block, bufferAlignment); }

ModelBytes readFileAligned(std::wstring path) {
    // Only a regular file is opened, and without waiting: a named pipe in the plug-in's folder
    // would otherwise hold the host's render until something writes to it.
    os::ReadableFile file(os::narrowFromWide(path));
    switch (file.kind()) {
        case os::PathKind::regularFile:
            break;
        case os::PathKind::missing:
        case os::PathKind::unreadable:
            failWith("file not found");
        default:
            // A folder or a device would give a size that is no file's (near 2^63, or 0).
            failWith("not a regular file: {}", os::pathKindName(file.kind()));
    }
    const std::uint64_t size = file.size();
    if (size > build::largestModelFile) failWith("file too large for a model");

    const std::uint64_t bufferSize = (size & ~std::uint64_t{15}) + 16;
    logTrace("size {}", static_cast<std::int64_t>(size));
    logTrace("buffer size {}", bufferSize);

    char* block = static_cast<char*>(::operator new[](bufferSize, bufferAlignment, std::nothrow));
    if (block == nullptr) failWith("failed to allocated buffer");
    logTrace("allocated {} bytes", bufferSize);
    std::memset(block, 0, bufferSize);
    std::shared_ptr<char> buffer(block, alignedBufferDeleter);

    // A short read would leave zeros where the archive's bytes belong; the loader would then
    // fail on a damaged archive instead of a missing one, so it fails here.
    if (!file.read(block, size)) failWith("file could not be read completely");
    return ModelBytes{size, std::move(buffer)};
}

std::uint64_t foldScrambleKey(std::string key) {
    std::uint64_t word = 0;
    for (std::size_t position = 0; position < 32; position += 8) {
        // substr throws std::out_of_range past the end: a key under 24 characters is refused.
        const std::string chunk = key.substr(position, 8);
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < chunk.size(); ++i) {
            value |= static_cast<std::uint64_t>(static_cast<unsigned char>(chunk[i])) << (8 * i);
        }
        word += value;
    }
    return word;
}

void applyScramble(std::uint64_t* buffer, std::uint64_t size, std::uint64_t word,
                   std::int32_t direction) {
    const std::uint64_t blocks = size / 8;
    const std::uint64_t missing = size % 8;
    logDebug("blocks: {}", blocks);
    logDebug("missing bytes: {}", missing);
    if (direction == 1) {
        for (std::uint64_t i = 0; i < blocks; ++i) buffer[i] -= word;
    } else if (direction == 0) {
        for (std::uint64_t i = 0; i < blocks; ++i) buffer[i] += word;
    } else {
        logDebug("wrong ob direction");
        throw std::invalid_argument("not implemented");
    }
}

void loadResource(std::wstring path, ModelBytes& out, bool scrambled, std::string key) {
    const std::string narrowPath = wideToNarrow(path.c_str());
    logDebug("load from path: {}", narrowPath);
    try {
        out = readFileAligned(path);
        if (scrambled) {
            const std::uint64_t word = foldScrambleKey(key);
            applyScramble(reinterpret_cast<std::uint64_t*>(out.data.get()), out.size, word, 1);
        }
    } catch (const std::exception&) {
        logDebug("loading resource{} failed", narrowPath);
        failWith("loading resource failed");
    }
}

}  // namespace quarn
