#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::SignIn {

/// The redirect address of a native app's sign-in (RFC 8252, section 7.3): a socket on 127.0.0.1 with a port the
/// system picks, answering one path. Requests for any other path get 404, malformed ones 400, and neither ends the
/// wait. Connections are served one at a time, each for at most `connectionTimeout`.
class LoopbackRedirectListener {
public:
    /// What the browser is shown for the redirect.
    struct Reply {
        int status = 200;
        /// A "Location" for a redirect status.
        std::optional<std::string> location;
        std::string body;
    };

    static constexpr std::chrono::seconds connectionTimeout{10};

    /// Listens at once. Throws `SignInError` (general domain, `redirectListenerError`) when no socket can be had.
    explicit LoopbackRedirectListener(std::string redirectPath);
    ~LoopbackRedirectListener();
    LoopbackRedirectListener(const LoopbackRedirectListener&) = delete;
    LoopbackRedirectListener& operator=(const LoopbackRedirectListener&) = delete;

    [[nodiscard]] int port() const noexcept { return port_; }
    /// "http://127.0.0.1:<port><path>".
    [[nodiscard]] std::string redirectURI() const;

    /// Serves connections until a GET of the redirect path arrives, answers it with what `reply` makes of its query
    /// text (empty when it has none) and returns that text. Nothing once `close` was called, before or meanwhile.
    [[nodiscard]] std::optional<std::string> waitForRedirect(const std::function<Reply(std::string_view)>& reply);
    /// Stops listening; a waiting `waitForRedirect` returns nothing. Safe from any thread, more than once.
    void close() noexcept;

private:
    enum class Served { other, redirect, closed };
    Served serve(int connection, const std::function<Reply(std::string_view)>& reply, std::string& query);

    std::string path_;
    int socket_ = -1;
    int wake_ = -1;
    int port_ = 0;
};

} // namespace Platform::SignIn
