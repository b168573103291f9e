#include "model/ModelBytes.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>

#include <sys/stat.h>

#include "common/Failure.h"
#include "common/Logging.h"
#include "common/Text.h"
#include "platform/os/TextEncoding.h"

#if !defined(__BYTE_ORDER__) || __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "model files are scrambled in little-endian words; this code reads them natively"
#endif

namespace quarn {

namespace {

constexpr std::align_val_t bufferAlignment{64};
// Larger than any model; a size beyond it is a damaged path, not a file to allocate for.
constexpr std::uint64_t largestModelFile = std::uint64_t{4} << 30;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

void alignedBufferDeleter(char* block) { ::operator delete[](block, bufferAlignment); }

ModelBytes readFileAligned(std::wstring path) {
    FileHandle file(std::fopen(os::narrowFromWide(path).c_str(), "rb"));
    if (!file) failWith("file not found");
    // A folder opens for reading too, and seeking to its end reports a size near 2^63.
    struct stat status {};
    if (fstat(fileno(file.get()), &status) != 0 || !S_ISREG(status.st_mode)) failWith("not a regular file");

    // A failed seek would give -1 and wrap the buffer size, so both seeks are checked.
    if (fseeko(file.get(), 0, SEEK_END) != 0) failWith("cannot seek in file");
    const off_t end = ftello(file.get());
    if (end < 0 || fseeko(file.get(), 0, SEEK_SET) != 0) failWith("cannot seek in file");
    const auto size = static_cast<std::uint64_t>(end);
    if (size > largestModelFile) failWith("file too large for a model");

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
    if (std::fread(block, 1, size, file.get()) != size) failWith("file could not be read completely");
    file.reset();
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
