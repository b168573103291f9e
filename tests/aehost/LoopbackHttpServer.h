#pragma once
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace aehosttest {

// A one-thread HTTP server on 127.0.0.1 and a free port, answering fixed responses by path
// until it is destroyed. A path without a response gets 404. It only listens when `silent`:
// connections are accepted by the kernel and never answered.
class LoopbackHttpServer {
public:
    struct Response {
        int status = 200;
        std::string body;
        std::string extraHeaders;  // whole lines, each ending in "\r\n"
    };

    explicit LoopbackHttpServer(std::map<std::string, Response> responses, bool silent = false);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    std::string baseAddress() const;            // "http://127.0.0.1:PORT"
    std::vector<std::string> requestedPaths() const;

private:
    void serve();

    std::map<std::string, Response> responses_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex pathsMutex_;
    std::vector<std::string> paths_;
    std::thread thread_;
};

}  // namespace aehosttest
