/*
 * Runs a Node.js script as a child process and talks to it over loopback HTTP, so that tests can
 * steer its flows and read back the token request it received. Construction spawns the script and
 * takes the port from the first line it prints; destruction stops the process and waits for it. A
 * failed start leaves the port at 0, so port() has to be checked before requests are made.
 */
#pragma once

// The npm peer `oauth2-mock-server` (Peers/authorization-server.mjs) as a child process on a loopback port.
#include <httplib.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Platform::SignIn::Testing {

class AuthorizationServer {
public:
    static std::string peers() { return std::string(RUVO_TEST_DIR) + "/Peers"; }

    /// Why the peer cannot run here, if it cannot.
    static std::optional<std::string> missing() {
        if (std::system("command -v node >/dev/null 2>&1") != 0) {
            return "Node.js is missing";
        }
        if (!std::filesystem::exists(peers() + "/node_modules/oauth2-mock-server")) {
            return "the peer packages are missing (npm ci --prefix " + peers() + ")";
        }
        return std::nullopt;
    }

    /// Starts the server and waits (bounded, so a hang becomes a failure) for its port; 0 when it did not start.
    AuthorizationServer() {
        int input[2];
        int output[2];
        // O_CLOEXEC keeps the parent's pipe ends out of the child, while the dup2 actions below
        // give it copies on stdin and stdout without that flag. A child holding the write end of
        // its own stdin would never see end of file there.
        if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        const std::string script = peers() + "/authorization-server.mjs";
        char* argv[] = {const_cast<char*>("node"), const_cast<char*>(script.c_str()), nullptr};
        const int spawned = posix_spawnp(&pid_, "node", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        input_ = input[1];
        // posix_spawnp returns its error number, and pid_ is not dependable after a failure; -1
        // makes the destructor skip the kill and the wait.
        if (spawned != 0) {
            pid_ = -1;
            ::close(output[0]);
            return;
        }
        std::string line;
        pollfd fd{output[0], POLLIN, 0};
        // The 20 seconds bound each wait for output, not the whole loop. A timeout, end of output
        // or a read error leaves the line without its newline.
        while (line.find('\n') == std::string::npos && ::poll(&fd, 1, 20'000) > 0) {
            char buffer[64];
            const auto read = ::read(output[0], buffer, sizeof buffer);
            if (read <= 0) {
                break;
            }
            line.append(buffer, static_cast<std::size_t>(read));
        }
        ::close(output[0]);
        try {
            // stoi stops at the newline, so "49152\n" gives 49152; a cut-off "491" without one
            // counts as no port, not as a wrong one.
            port_ = line.find('\n') == std::string::npos ? 0 : std::stoi(line);
        } catch (const std::exception&) {
            port_ = 0;
        }
    }

    ~AuthorizationServer() {
        if (input_ >= 0) {
            ::close(input_);
        }
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            // Waiting reaps the child so that no zombie stays behind, and a wait interrupted by a
            // signal is repeated.
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }

    // A copy would close the same descriptor and signal the same process a second time.
    AuthorizationServer(const AuthorizationServer&) = delete;
    AuthorizationServer& operator=(const AuthorizationServer&) = delete;

    [[nodiscard]] int port() const { return port_; }
    [[nodiscard]] std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    /// Sets how the next flows go: parameters as the script describes them.
    [[nodiscard]] bool setScenario(const httplib::Params& parameters) const {
        httplib::Client client("127.0.0.1", port_);
        const auto answer = client.Get("/scenario", parameters, httplib::Headers{});
        // Only a 204 counts as accepted; a request that got no answer is false as well.
        return answer && answer->status == 204;
    }

    /// The form of the latest token request, as JSON text.
    [[nodiscard]] std::string lastTokenRequest() const {
        httplib::Client client("127.0.0.1", port_);
        const auto answer = client.Get("/last-token-request");
        // The status is not looked at; a request that got no answer gives an empty string.
        return answer ? answer->body : std::string();
    }

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int port_ = 0;
};

} // namespace Platform::SignIn::Testing
