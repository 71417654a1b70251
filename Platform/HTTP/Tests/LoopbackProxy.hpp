#pragma once

// A forward HTTP proxy on 127.0.0.1 for tests of HTTP clients, and a guard that sets the proxy variables of the
// environment for one test.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Platform::HTTP::Testing {

/// Answers CONNECT by tunnelling to 127.0.0.1 at the port asked for, whatever host is named (so a test can reach
/// a loopback server by a name that is not loopback), unless it refuses: then every request gets the refusal's
/// status. A request that is not CONNECT gets the refusal or 502. Records the head of every request it receives.
class LoopbackProxy {
public:
    /// `refusal` 0 tunnels; 407 also asks for credentials.
    explicit LoopbackProxy(int refusal = 0) : refusal_(refusal) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 || ::pipe2(stop_, O_CLOEXEC) != 0 ||
            ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 16) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { acceptConnections(); });
    }
    LoopbackProxy(const LoopbackProxy&) = delete;
    LoopbackProxy& operator=(const LoopbackProxy&) = delete;
    ~LoopbackProxy() {
        if (stop_[1] >= 0) {
            (void)::write(stop_[1], "x", 1);
        }
        if (acceptor_.joinable()) {
            acceptor_.join();
        }
        for (auto& connection : connections_) {
            connection.join();
        }
        for (const int fd : {listener_, stop_[0], stop_[1]}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }

    [[nodiscard]] int port() const { return port_; }
    /// The proxy's URL, with `userInfo` ("user:password") in it when given.
    [[nodiscard]] std::string url(const std::string& userInfo = {}) const {
        return "http://" + (userInfo.empty() ? "" : userInfo + "@") + "127.0.0.1:" + std::to_string(port_);
    }
    /// The head of every request received so far (request line and fields), in order of arrival.
    [[nodiscard]] std::vector<std::string> heads() const {
        std::lock_guard lock(mutex_);
        return heads_;
    }

private:
    void acceptConnections() {
        for (;;) {
            pollfd watched[] = {{listener_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            if (::poll(watched, 2, -1) < 0 || (watched[1].revents & POLLIN) != 0) {
                return;
            }
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                connections_.emplace_back([this, client] {
                    serve(client);
                    ::close(client);
                });
            }
        }
    }

    /// Waits until `fd` can be read; false when the proxy stops first.
    [[nodiscard]] bool readable(int fd) const {
        pollfd watched[] = {{fd, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        return ::poll(watched, 2, -1) > 0 && (watched[1].revents & POLLIN) == 0;
    }

    static void writeAll(int fd, std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t written = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (written <= 0) {
                return;
            }
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    void serve(int client) {
        std::string head;
        char buffer[16384];
        while (head.find("\r\n\r\n") == std::string::npos) {
            if (!readable(client)) {
                return;
            }
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) {
                return;
            }
            head.append(buffer, static_cast<std::size_t>(got));
        }
        head.resize(head.find("\r\n\r\n"));
        {
            std::lock_guard lock(mutex_);
            heads_.push_back(head);
        }
        const bool connect = head.starts_with("CONNECT ");
        if (refusal_ != 0 || !connect) {
            const int status = refusal_ != 0 ? refusal_ : 502;
            writeAll(client, "HTTP/1.1 " + std::to_string(status) + " Refused\r\n" +
                                 (status == 407 ? "Proxy-Authenticate: Basic realm=\"test\"\r\n" : "") +
                                 "Content-Length: 7\r\nConnection: close\r\n\r\nrefused");
            return;
        }
        // "CONNECT host:port HTTP/1.1": only the port is used.
        const std::string target = head.substr(8, head.find(' ', 8) - 8);
        const int port = std::stoi(target.substr(target.rfind(':') + 1));
        const int upstream = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        if (upstream < 0 || ::connect(upstream, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            writeAll(client, "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
        } else {
            writeAll(client, "HTTP/1.1 200 Connection established\r\n\r\n");
            relay(client, upstream, buffer, sizeof buffer);
        }
        if (upstream >= 0) {
            ::close(upstream);
        }
    }

    /// Copies bytes both ways until either side closes or the proxy stops.
    void relay(int client, int upstream, char* buffer, std::size_t size) const {
        for (;;) {
            pollfd watched[] = {{client, POLLIN, 0}, {upstream, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            if (::poll(watched, 3, -1) < 0 || (watched[2].revents & POLLIN) != 0) {
                return;
            }
            for (int side = 0; side < 2; ++side) {
                if ((watched[side].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
                    continue;
                }
                const ssize_t got = ::recv(watched[side].fd, buffer, size, 0);
                if (got <= 0) {
                    return;
                }
                writeAll(watched[1 - side].fd, std::string_view(buffer, static_cast<std::size_t>(got)));
            }
        }
    }

    const int refusal_;
    int listener_ = -1;
    int stop_[2] = {-1, -1};
    int port_ = 0;
    std::thread acceptor_;
    std::vector<std::thread> connections_; // touched by the acceptor alone until it is joined
    mutable std::mutex mutex_;
    std::vector<std::string> heads_; // guarded by mutex_
};

/// Sets the proxy variables of the environment to the given values for as long as it lives, every other proxy
/// variable unset, and puts back what was there before.
class ProxyEnvironment {
public:
    explicit ProxyEnvironment(const std::map<std::string, std::string>& values) {
        for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                                 "no_proxy", "NO_PROXY"}) {
            const char* before = std::getenv(name);
            saved_.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
            ::unsetenv(name);
        }
        for (const auto& [name, value] : values) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
    }
    ProxyEnvironment(const ProxyEnvironment&) = delete;
    ProxyEnvironment& operator=(const ProxyEnvironment&) = delete;
    ~ProxyEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

} // namespace Platform::HTTP::Testing
