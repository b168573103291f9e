#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace quarn {

// The bytes of one model file, unscrambled, in a 64-byte-aligned buffer of
// (size & ~15) + 16 zeroed bytes, so it always ends in 1 to 16 zero bytes.
struct ModelBytes {
    std::uint64_t size = 0;
    std::shared_ptr<char> data;
};

// Frees a block from the aligned allocation of readFileAligned.
void alignedBufferDeleter(char* block);

// Reads a whole file into a fresh aligned buffer; throws after an err line when the file
// cannot be opened, measured or read completely.
ModelBytes readFileAligned(std::wstring path);

// The sum, modulo 2^64, of the key's four 8-character chunks read as little-endian words.
// A key shorter than 24 characters throws std::out_of_range.
std::uint64_t foldScrambleKey(std::string key);

// Direction 1 subtracts the word from every whole 8-byte little-endian word, direction 0 adds
// it; the last size % 8 bytes are never touched. Other directions throw.
void applyScramble(std::uint64_t* buffer, std::uint64_t size, std::uint64_t word,
                   std::int32_t direction);

// readFileAligned, then unscrambling when asked; any failure is logged and rethrown as a plain
// std::exception.
void loadResource(std::wstring path, ModelBytes& out, bool scrambled, std::string key);

}  // namespace quarn
