#pragma once
#include <cstddef>
#include <string>

namespace quarn {

// The most of a response body that is kept: a notice is one short line of text.
inline constexpr std::size_t maxResponseBytes = 4096;

// GET of an http or https address, on the host's thread: bounded in time (a slow or silent
// peer cannot hold Global Setup), no redirects, no other protocols, certificates checked.
// Returns the body as received (what arrived before a failure stays); empty when nothing did.
// A failure is reported on standard error as "curl_easy_perform() failed: " and curl's text.
std::string httpGet(const std::string& url);

// The HTTP client's receive callback: appends size x count bytes to the target. A body that
// would grow past maxResponseBytes is cut there and the transfer stopped.
std::size_t appendToString(char* data, std::size_t size, std::size_t count, std::string* target);

}  // namespace quarn
