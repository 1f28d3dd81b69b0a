/*
 * Answers HTTP requests from a table so that tests can fetch over a real socket. The constructor
 * binds the socket and starts one serving thread; that thread accepts connections and gives each
 * to a worker, which reads the request head, notes the path and sends the matching answer. The
 * table is only read once the thread runs and needs no lock, while the noted paths are shared with
 * the test under a mutex. The loops check a common stop condition, so destruction ends them. Check
 * ok() before using the port or an address.
 */
#pragma once
/// A small HTTP server for the tests: 127.0.0.1 on a free port, a thread per connection
/// (so that a slow answer holds up no other), a fixed table of answers by path. It stops when destroyed, after
/// `maxRequests` requests or after `maxLifetime`, whichever comes first.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ash::test {

struct HttpAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    int delayMs = 0;          ///< wait before answering
    std::string location;     ///< a Location header (redirects)
    bool withLength = true;   /// false: no Content-Length, the body ends with the connection
};

/// An answer with every field given (the defaults as above).
inline HttpAnswer Reply(int status, std::string body, std::string type = "application/json", int delayMs = 0,
                        std::string location = "", bool withLength = true) {
    // The braces fill the fields by position, so this order must follow the order of the
    // declarations above.
    return HttpAnswer{status, std::move(body), std::move(type), delayMs, std::move(location), withLength};
}

class TestHttpServer {
public:
    // The lifetime counts from construction, not from the first request. If the socket cannot be
    // set up, no thread starts and ok() is false.
    explicit TestHttpServer(std::map<std::string, HttpAnswer> routes, int maxRequests = 200,
                            std::chrono::seconds maxLifetime = std::chrono::seconds(60))
        : routes_(std::move(routes)), maxRequests_(maxRequests), deadline_(std::chrono::steady_clock::now() + maxLifetime) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free one; getsockname below reads which it was.
        a.sin_port = 0;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 8) != 0) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    // The socket is closed only after the join, because the serving thread polls it until then.
    ~TestHttpServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }

    bool ok() const { return fd_ >= 0; }
    int port() const { return port_; }
    // The path needs its leading slash and must equal a key of the table to get that answer.
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::vector<std::string> paths() const {
        std::lock_guard<std::mutex> l(m_);
        return paths_;
    }

    /// A port on 127.0.0.1 where nothing listens (bound, then closed).
    static int RefusingPort() {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        ::close(fd);
        return ntohs(a.sin_port);
    }

private:
    bool Over() const { return stop_ || std::chrono::steady_clock::now() > deadline_; }

    void Serve() {
        int served = 0;
        while (!Over() && served < maxRequests_) {
            // Waiting at most 20 ms lets the loop look at Over() again; a plain accept would sleep
            // until a client came and hold up the destructor.
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            ++served;
            workers_.emplace_back([this, c] {
                Answer(c);
                ::close(c);
            });
        }
        // Joining the workers here means the destructor has only one thread to wait for.
        for (auto& t : workers_) t.join();
    }

    void Answer(int c) {
        std::string req;
        char buf[2048];
        // The head may arrive in several pieces, so reading goes on until its blank line, with a
        // size bound for a head that never ends.
        while (req.find("\r\n\r\n") == std::string::npos && req.size() < 16384 && !Over()) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            req.append(buf, static_cast<size_t>(n));
        }
        // For "GET /cfg.json HTTP/1.1" the spaces are at 3 and 13, which gives the nine characters
        // "/cfg.json". A query string would stay part of the path.
        const size_t sp1 = req.find(' '), sp2 = req.find(' ', sp1 + 1);
        if (sp1 == std::string::npos || sp2 == std::string::npos) return;
        const std::string path = req.substr(sp1 + 1, sp2 - sp1 - 1);
        {
            // The lock ends with this block, before the delay, so a slow answer blocks neither
            // other workers nor paths(). Unknown paths are noted too.
            std::lock_guard<std::mutex> l(m_);
            paths_.push_back(path);
        }
        HttpAnswer a;
        auto it = routes_.find(path);
        if (it != routes_.end()) a = it->second;
        else a = Reply(404, "not here", "text/plain");
        // Sleeps in 10 ms steps so that a stop cuts the delay short; 25 becomes three steps, 30
        // ms.
        for (int waited = 0; waited < a.delayMs && !Over(); waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::string head = "HTTP/1.1 " + std::to_string(a.status) + " X\r\nContent-Type: " + a.contentType + "\r\n";
        if (!a.location.empty()) head += "Location: " + a.location + "\r\n";
        if (a.withLength) head += "Content-Length: " + std::to_string(a.body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        SendAll(c, head);
        SendAll(c, a.body);
    }

    void SendAll(int c, const std::string& s) {
        size_t off = 0;
        while (off < s.size() && !Over()) {
            // send may take only part of the data, hence the offset. MSG_NOSIGNAL turns a closed
            // connection into an error return instead of a SIGPIPE that would end the test
            // process.
            ssize_t n = ::send(c, s.data() + off, s.size() - off, MSG_NOSIGNAL);
            if (n <= 0) return;  // the client gave up (size limit, timeout)
            off += static_cast<size_t>(n);
        }
    }

    std::map<std::string, HttpAnswer> routes_;
    int maxRequests_;
    std::chrono::steady_clock::time_point deadline_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::vector<std::thread> workers_;  ///< one per connection, joined when serving ends
    mutable std::mutex m_;
    std::vector<std::string> paths_;
};

}  // namespace ash::test
