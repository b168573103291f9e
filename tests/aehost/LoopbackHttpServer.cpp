/*
 * Serves canned HTTP answers to tests over the loopback interface. The constructor binds and
 * listens before it starts the thread, so clients can connect as soon as it returns. The thread
 * handles one connection at a time: it reads the request head, records the path, sends the
 * matching response and closes. The recorded paths are shared with the test's thread under a
 * mutex, while the responses are only read after construction.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace aehosttest {

LoopbackHttpServer::LoopbackHttpServer(std::map<std::string, Response> responses, bool silent)
    : responses_(std::move(responses)) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listenFd_ < 0) throw std::runtime_error("socket failed");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, which getsockname reads back below.
    addr.sin_port = 0;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 8) != 0)
        throw std::runtime_error("bind or listen failed");
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    if (!silent) thread_ = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // The flag comes first so that the loop ends, then the join, and only then is the socket
    // closed, because the thread still uses it until it has finished.
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    ::close(listenFd_);
}

std::string LoopbackHttpServer::baseAddress() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<std::string> LoopbackHttpServer::requestedPaths() const {
    std::lock_guard<std::mutex> lock(pathsMutex_);
    return paths_;
}

void LoopbackHttpServer::serve() {
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        // The 20 ms limit lets an idle loop look at the stop flag regularly; a blocking accept
        // would hold up the destructor.
        if (::poll(&p, 1, 20) <= 0) continue;
        const int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        std::string request;
        char buf[1024];
        // The head may arrive in several pieces, so reading goes on until the blank line, the end
        // of the stream or a second of silence.
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd c{fd, POLLIN, 0};
            if (::poll(&c, 1, 1000) <= 0) break;
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0) break;
            request.append(buf, static_cast<std::size_t>(n));
        }
        const auto start = request.find(' ');
        // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the two characters from
        // 4. With no space at all, start + 1 wraps to 0 and the path ends up empty.
        const auto end = request.find(' ', start + 1);
        const std::string path =
            start == std::string::npos || end == std::string::npos ? "" : request.substr(start + 1, end - start - 1);
        {
            // Recorded before the answer is sent, so a client that has its response already finds
            // the path in the list.
            std::lock_guard<std::mutex> lock(pathsMutex_);
            paths_.push_back(path);
        }

        const auto found = responses_.find(path);
        const Response response = found != responses_.end() ? found->second : Response{404, "", ""};
        const std::string head = "HTTP/1.1 " + std::to_string(response.status) + " X\r\nContent-Length: " +
                                 std::to_string(response.body.size()) + "\r\nConnection: close\r\n" +
                                 response.extraHeaders + "\r\n";
        const std::string all = head + response.body;
        std::size_t sent = 0;
        while (sent < all.size()) {
            // A send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed
            // connection into an error return where SIGPIPE would end the process.
            const ssize_t n = ::send(fd, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        ::close(fd);
    }
}

}  // namespace aehosttest
