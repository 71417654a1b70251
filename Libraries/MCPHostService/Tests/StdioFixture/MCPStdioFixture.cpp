// Serves fixture registrations over stdio for the peer check: an MCPServer in memory, relayed line by line to
// standard input and output. Ends when standard input ends.

#include <MCPHostService/MCPServer.hpp>

#include <Platform/MCP/StdioTransport.hpp>

#include <Platform/Concurrency/Task.hpp>
#include <Platform/Concurrency/Wait.hpp>

#include <condition_variable>
#include <csignal>
#include <memory>
#include <mutex>

using namespace MCPHostService;

namespace {

MCPJSONValue schema() {
    return MCPJSONObject{{"type", "object"},
                         {"properties", MCPJSONObject{{"scan_id", MCPJSONObject{{"type", "string"}}}}},
                         {"required", MCPJSONValue::Array{}},
                         {"additionalProperties", false}};
}

/// Holds each scan after its reports until "release_scan" is called, so that the client has taken the reports
/// before the answer comes: the client hands notifications on a turn later than responses, and drops those that
/// arrive in one read with their call's response.
struct ScanGate {
    std::mutex mutex;
    std::condition_variable_any released;
    int permits = 0; // guarded by mutex

    void release() {
        {
            std::lock_guard lock(mutex);
            ++permits;
        }
        released.notify_all();
    }
    void pass() {
        std::unique_lock lock(mutex);
        if (Platform::Concurrency::waitUnlessCancelled(released, lock, [this] { return permits > 0; })) {
            --permits;
        }
    }
};

std::vector<MCPToolRegistration> fixtureTools() {
    auto gate = std::make_shared<ScanGate>();
    return {
        MCPToolRegistration("get_status", "Reports the state.", schema(), true, false,
                            [](const MCPToolCall&) {
                                return MCPToolResponse("Sparrowick is ready.", MCPJSONObject{{"status", "ready"}},
                                                       false, std::nullopt, std::nullopt);
                            }),
        MCPToolRegistration("scan_junk", "Scans for junk.", schema(), false, false,
                            [gate](const MCPToolCall& call) {
                                call.reportProgress()(0.5, std::nullopt);
                                call.reportProgress()(0.5, std::nullopt);
                                call.reportProgress()(0.75, "half");
                                gate->pass();
                                return MCPToolResponse("Found 3 items.",
                                                       MCPJSONObject{{"kind", "scan"}, {"item_count", 3}}, false,
                                                       "kept_out", "Not for the wire.");
                            }),
        MCPToolRegistration("clean_up", "Removes what is selected.", schema(), false, true,
                            [](const MCPToolCall&) {
                                return MCPToolResponse("Nothing selected.", std::nullopt, true, "nothing_selected",
                                                       "Nothing is selected.");
                            }),
        MCPToolRegistration("release_scan", "Lets the waiting scan answer.", schema(), true, false,
                            [gate](const MCPToolCall&) {
                                gate->release();
                                return MCPToolResponse("Released.", std::nullopt, false, std::nullopt, std::nullopt);
                            }),
    };
}

} // namespace

int main() {
    std::signal(SIGPIPE, SIG_IGN);
    MCPServer server(MCPServerInfo("sparrowick-fixture", "1.2.3", "Scan before you clean."), fixtureTools());
    const auto client = server.startInMemory().transport;
    Platform::MCP::StdioTransport stdio;

    Platform::Concurrency::Task<void> outbound([&] {
        try {
            for (const std::string& message : client->messages()) {
                stdio.send(message);
            }
        } catch (...) {
            // Standard output is gone.
        }
    });
    try {
        for (const std::string& message : stdio.messages()) {
            client->send(message);
        }
    } catch (...) {
        // Standard input failed; stop as at its end.
    }
    server.stop();
    (void)outbound.result();
    stdio.close();
    return 0;
}
