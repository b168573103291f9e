/*
 * Hashes a buffer in one pass through OpenSSL's EVP interface and spells the result as text for
 * comparison with a stored digest.
 */
#include "model/ModelDigest.h"

#include <openssl/evp.h>

#include <memory>

namespace quarn {

namespace {

struct DigestContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

}  // namespace

std::string sha256Hex(const char* data, std::uint64_t size) {
    std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Evaluation stops at the first failure, so a null context is not handed to the calls after
    // it.
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), data, size) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest, &length) != 1) {
        return {};
    }
    static constexpr char hexDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * length);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: byte 0x0a becomes "0a", so leading zeros are kept.
        text.push_back(hexDigits[digest[i] >> 4]);
        text.push_back(hexDigits[digest[i] & 15]);
    }
    return text;
}

}  // namespace quarn
