/*
 * Fetches one small text over HTTP with libcurl. httpGet owns the body string, and curl calls
 * appendToString for each piece that arrives, which fills the string until the size cap stops the
 * transfer.
 */
#include "aehost/HttpGet.h"

#include <curl/curl.h>

#include <algorithm>
#include <iostream>
#include <memory>

namespace quarn {

namespace {
constexpr long connectTimeoutMs = 3000;
constexpr long totalTimeoutMs = 5000;
}  // namespace

std::size_t appendToString(char* data, std::size_t size, std::size_t count, std::string* target) {
    const std::size_t bytes = size * count;
    // With 4000 bytes held and 200 arriving, room is 96: those are kept, and the 0 returned makes
    // curl abort with a write error. The min keeps the subtraction from wrapping below zero.
    const std::size_t room = maxResponseBytes - std::min(maxResponseBytes, target->size());
    if (bytes > room) {
        target->append(data, room);
        return 0;  // curl ends the transfer
    }
    target->append(data, bytes);
    return bytes;
}

std::string httpGet(const std::string& url) {
    std::string body;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) return body;
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &appendToString);
    // Becomes the target argument of appendToString, so body must outlive the transfer.
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);  // the host's threads keep their signals
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, totalTimeoutMs);
    const CURLcode result = curl_easy_perform(handle);
    if (result != CURLE_OK) {
        std::cerr << "curl_easy_perform() failed: " << curl_easy_strerror(result) << std::endl;
    }
    return body;
}

}  // namespace quarn
