#include "CleanupTree.hpp"

#include <MCPHostService/MCPJSONConversion.hpp>
#include <MCPHostService/MCPServer.hpp>

#include <Platform/Foundation/JSONReader.hpp>

#include <benchmark/benchmark.h>

#include <string>

using namespace MCPHostService;

namespace {

MCPToolRegistration answering(std::string name, std::optional<MCPJSONValue> structured) {
    return MCPToolRegistration(std::move(name), "Answers.", MCPJSONObject{{"type", "object"}}, true, false,
                               [structured = std::move(structured)](const MCPToolCall&) {
                                   return MCPToolResponse("done", structured, false, std::nullopt, std::nullopt);
                               });
}

/// Sends one call and waits for its answer.
void callOnce(Platform::MCP::Transport& client, Platform::Concurrency::AsyncThrowingStream<std::string>::Iterator& in,
              int id, const std::string& name) {
    client.send(R"({"jsonrpc":"2.0","id":)" + std::to_string(id) + R"(,"method":"tools/call","params":{"name":")" +
                name + R"("}})");
    benchmark::DoNotOptimize(in.next());
}

void BM_ThousandSequentialNoOpCalls(benchmark::State& state) {
    MCPServer server(MCPServerInfo("bench", "1", std::nullopt), {answering("noop", std::nullopt)});
    const auto client = server.startInMemory().transport;
    auto in = client->messages().makeIterator();
    for (auto _ : state) {
        for (int id = 0; id < 1000; ++id) {
            callOnce(*client, in, id, "noop");
        }
    }
    server.stop();
}
BENCHMARK(BM_ThousandSequentialNoOpCalls)->Unit(benchmark::kMillisecond);

void BM_CallWithTwoMegabyteResult(benchmark::State& state) {
    const MCPJSONValue tree =
        mcpJSONValue(Platform::Foundation::JSONReader::read(MCPHostServiceBench::cleanupTreeText()));
    MCPServer server(MCPServerInfo("bench", "1", std::nullopt), {answering("large", tree)});
    const auto client = server.startInMemory().transport;
    auto in = client->messages().makeIterator();
    int id = 0;
    for (auto _ : state) {
        callOnce(*client, in, ++id, "large");
    }
    server.stop();
}
BENCHMARK(BM_CallWithTwoMegabyteResult)->Unit(benchmark::kMillisecond);

} // namespace
