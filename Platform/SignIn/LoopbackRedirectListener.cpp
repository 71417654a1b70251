/*
 * Receives one browser redirect as a plain HTTP request on the loopback interface. The constructor
 * binds and listens, redirectURI gives the address to hand out, and waitForRedirect accepts
 * connections in turn and passes each to serve, which reads a request head and answers it. Both
 * loops poll wake_ beside their socket, so close can interrupt either from another thread. close
 * only signals: the descriptors stay open until the destructor, which must not run while a wait is
 * in progress.
 */
#include <Platform/SignIn/LoopbackRedirectListener.hpp>

#include <Platform/SignIn/HTTPRequestHead.hpp>
#include <Platform/SignIn/SignInError.hpp>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Platform::SignIn {
namespace {

[[noreturn]] void fail(const char* what) {
    throw SignInError(std::string(oauthGeneralErrorDomain), redirectListenerError,
                      std::string("The sign-in redirect listener could not start: ") + what + " (" +
                          std::strerror(errno) + ").");
}

// Owns an accepted connection, so that each way out of the accept loop's body closes it. The
// negative result of a failed accept is held but not closed.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    [[nodiscard]] int get() const { return fd_; }

private:
    int fd_;
};

const char* reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    default:
        return "Status";
    }
}

void send(int connection, const LoopbackRedirectListener::Reply& reply) {
    std::string text = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
    if (reply.location) {
        text += "Location: " + *reply.location + "\r\n";
    }
    text += "Content-Type: text/plain; charset=utf-8\r\nCache-Control: no-store\r\nConnection: close\r\n";
    text += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n\r\n" + reply.body;
    std::size_t sent = 0;
    // A stream socket may take just part of the text, so the loop goes on from the first unsent
    // byte. MSG_NOSIGNAL makes writing to a browser that hung up an error return instead of a
    // SIGPIPE, which by default ends the process. The caller is not told of a failed send.
    while (sent < text.size()) {
        const auto written = ::send(connection, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (written <= 0) {
            if (written < 0 && errno == EINTR) {
                continue;
            }
            return;
        }
        sent += static_cast<std::size_t>(written);
    }
}

} // namespace

LoopbackRedirectListener::LoopbackRedirectListener(std::string redirectPath) : path_(std::move(redirectPath)) {
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0) {
        fail("no socket");
    }
    wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // The destructor does not run when a constructor throws, so failures from here on close by
    // hand what was opened.
    if (wake_ < 0) {
        ::close(socket_);
        fail("no event descriptor");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname then overwrites address with the chosen
    // one.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(socket_, 16) != 0 || ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(socket_);
        ::close(wake_);
        fail("cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
}

LoopbackRedirectListener::~LoopbackRedirectListener() {
    ::close(socket_);
    ::close(wake_);
}

std::string LoopbackRedirectListener::redirectURI() const {
    return "http://127.0.0.1:" + std::to_string(port_) + path_;
}

void LoopbackRedirectListener::close() noexcept {
    // The class never reads the counter back, so wake_ stays readable: a wait begun after close
    // returns at once, and further calls change nothing.
    const std::uint64_t one = 1;
    (void)!::write(wake_, &one, sizeof one);
}

std::optional<std::string>
LoopbackRedirectListener::waitForRedirect(const std::function<Reply(std::string_view)>& reply) {
    while (true) {
        pollfd fds[2] = {{socket_, POLLIN, 0}, {wake_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        // Tested before the socket, so that close wins over a connection pending at the same
        // moment.
        if (fds[1].revents != 0) {
            return std::nullopt;
        }
        if ((fds[0].revents & POLLIN) == 0) {
            continue;
        }
        const Descriptor connection(::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC));
        if (connection.get() < 0) {
            continue;
        }
        std::string query;
        switch (serve(connection.get(), reply, query)) {
        case Served::redirect:
            return query;
        case Served::closed:
            return std::nullopt;
        case Served::other:
            break;
        }
    }
}

LoopbackRedirectListener::Served LoopbackRedirectListener::serve(int connection,
                                                                 const std::function<Reply(std::string_view)>& reply,
                                                                 std::string& query) {
    // One deadline covers the whole request head, so sending it byte by byte gains no time. With 3
    // of the 10 seconds used, the next poll waits at most 7000 ms.
    const auto deadline = std::chrono::steady_clock::now() + connectionTimeout;
    std::string bytes;
    while (true) {
        // Each round parses all bytes received so far; a head that is neither malformed nor
        // complete leads to another read.
        const auto parsed = HTTPRequestHeadParser::parse(bytes);
        if (parsed.status == HTTPRequestHeadParser::Status::malformed) {
            send(connection, {400, std::nullopt, "Bad request.\n"});
            return Served::other;
        }
        if (parsed.status == HTTPRequestHeadParser::Status::complete) {
            if (parsed.head.path() != path_) {
                send(connection, {404, std::nullopt, "Not found.\n"});
                return Served::other;
            }
            if (parsed.head.method != "GET") {
                send(connection, {405, std::nullopt, "Only GET is answered here.\n"});
                return Served::other;
            }
            query = std::string(parsed.head.query().value_or(std::string_view()));
            // The result is redirect whatever status the callback chose, so its 400 ends the wait
            // too, unlike the ones sent above.
            send(connection, reply(query));
            return Served::redirect;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return Served::other;
        }
        pollfd fds[2] = {{connection, POLLIN, 0}, {wake_, POLLIN, 0}};
        const int ready = ::poll(fds, 2, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (fds[1].revents != 0) {
            return Served::closed;
        }
        if (ready <= 0) {
            return Served::other;
        }
        char buffer[2048];
        const auto received = ::recv(connection, buffer, sizeof buffer, 0);
        // Zero means that the peer closed before its request head was complete.
        if (received <= 0) {
            if (received < 0 && errno == EINTR) {
                continue;
            }
            return Served::other;
        }
        bytes.append(buffer, static_cast<std::size_t>(received));
    }
}

} // namespace Platform::SignIn
