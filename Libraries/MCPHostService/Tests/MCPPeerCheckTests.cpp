/*
 * Runs a Node.js client script against the stdio fixture server and passes when the script exits
 * with 0 and prints its success line.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

const std::string peers = std::string(RUVO_TEST_DIR) + "/Peers";

struct Outcome {
    int status;
    std::string output;
};

// The status is the command's exit code, or -1 when the pipe cannot be opened or the command did
// not exit normally, for example when a signal ended it.
Outcome run(const std::string& command) {
    Outcome outcome{-1, {}};
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        return outcome;
    }
    char buffer[4096];
    // A count of 0 means the end of the output; reading that far lets the command finish writing
    // before pclose waits for it.
    while (std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe)) {
        outcome.output.append(buffer, count);
    }
    const int status = ::pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

/// The official MCP TypeScript client lists, calls and follows progress on the stdio fixture server.
TEST(MCPPeerCheck, TheOfficialClientAcceptsTheServer) {
    if (run("command -v node").status != 0 ||
        !std::filesystem::exists(peers + "/node_modules/@modelcontextprotocol/sdk")) {
        GTEST_SKIP() << "Node.js or the peer packages are missing (npm ci --prefix " << peers << ")";
    }
    const Outcome outcome = run("cd '" + peers + "' && node mcp-client-check.mjs '" + RUVO_MCP_STDIO_FIXTURE + "'");
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("peer check passed"), std::string::npos) << outcome.output;
}

} // namespace
