/*
 * Checks our stream decoding against the official Anthropic SDK by giving both the same recorded
 * event streams. Our side frames and aggregates a recording in process, while a Node.js script
 * fetches it through the SDK from a loopback server and prints its final messages. Both results
 * are brought into one JSON shape and compared per recording. The test skips itself when Node.js
 * or the SDK package is absent.
 */
#include "WireFixtures.hpp"

#include <Platform/HTTP/Tests/LoopbackServer.hpp>

#include <RuvoHarnessGateway/Anthropic/AnthropicStreamAggregator.hpp>
#include <RuvoHarnessGateway/Streaming/SSEFramer.hpp>

#include <RuvoHarness/Model/ReasoningBlock.hpp>
#include <RuvoHarness/Model/SharedJSONCoders.hpp>
#include <RuvoHarness/Model/TextBlock.hpp>
#include <RuvoHarness/Model/ToolUseBlock.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace RuvoHarnessGateway {
namespace {

using namespace WireFixtures;

using RuvoHarness::JSONValue;

/// Our final message in the shape the peer script prints.
JSONValue ours(const std::string& body) {
    // The whole recording is framed in one call, and the events are collected first and aggregated
    // afterwards.
    std::vector<SSEEvent> events;
    SSEFramer framer;
    framer.feed(body, [&](SSEEvent event) { events.push_back(std::move(event)); });
    AnthropicStreamAggregator aggregator;
    std::optional<RuvoHarness::StreamCompletion> completion;
    for (const SSEEvent& event : events) {
        for (auto& output : aggregator.consume(event.event, event.data)) {
            // Other outputs are ignored, since only the finished message is compared.
            if (auto* done = std::get_if<RuvoHarness::StreamCompletion>(&output)) {
                completion = std::move(*done);
            }
        }
    }
    // A stream that never completes gives null, which cannot equal a message object and so shows
    // up as a difference.
    if (!completion) {
        return nullptr;
    }
    JSONValue::Array content;
    for (const RuvoHarness::ContentBlock& block : completion->message().content) {
        // A block of another kind is left out, which makes the array shorter than the peer's and
        // fails the comparison instead of hiding the block.
        if (const auto* text = block.as<RuvoHarness::TextBlock>()) {
            content.push_back(Object{{"text", text->text}, {"type", "text"}});
        } else if (const auto* use = block.as<RuvoHarness::ToolUseBlock>()) {
            content.push_back(
                Object{{"id", use->id}, {"input", use->input}, {"name", use->name}, {"type", "tool_use"}});
        } else if (const auto* reasoning = block.as<RuvoHarness::ReasoningBlock>()) {
            // Reasoning is compared through its stored wire JSON, so members such as the signature
            // count too; without that JSON the entry is null.
            content.push_back(reasoning->raw.value_or(nullptr));
        }
    }
    const RuvoHarness::UsageSnapshot& usage = completion->usage();
    return Object{
        {"content", std::move(content)},
        {"stop_reason", completion->stopReason() ? JSONValue(*completion->stopReason()) : JSONValue(nullptr)},
        {"usage", Object{{"cache_creation_input_tokens", usage.cacheCreationInputTokens},
                         {"cache_read_input_tokens", usage.cacheReadInputTokens},
                         {"input_tokens", usage.inputTokens},
                         {"output_tokens", usage.outputTokens}}},
    };
}

/// Well-formed recorded streams give the official SDK's final message.
TEST(AnthropicPeerComparison, TheOfficialSDKReadsTheSameFinalMessages) {
    if (!run("command -v node >/dev/null 2>&1 && echo yes") ||
        !std::filesystem::exists(peers + "/node_modules/@anthropic-ai/sdk")) {
        GTEST_SKIP() << "Node.js or the peer packages are missing (npm ci --prefix " << peers << ")";
    }
    const std::vector<std::string> names{"messages-stream", "anthropic-tool-round", "anthropic-answer-round",
                                         "anthropic-redacted-blocks"};
    Platform::HTTP::Testing::LoopbackServer loopback;
    for (const std::string& name : names) {
        // Each recording has its own path prefix, so the script can choose one through the base
        // URL, to which "/v1/messages" is added.
        loopback.server().Post("/" + name + "/v1/messages",
                               [body = sseFixture(name)](const httplib::Request&, httplib::Response& response) {
                                   response.set_content(body, "text/event-stream");
                               });
    }
    loopback.start();

    // Passes the server address first and then the recording names. The script must print one JSON
    // object keyed by those names.
    std::string command = "cd '" + peers + "' && node anthropic-final-messages.mjs " + loopback.url("");
    for (const std::string& name : names) {
        command += " " + name;
    }
    const auto printed = run(command);
    ASSERT_TRUE(printed) << command;
    const auto theirs = RuvoHarness::defaultJSONDecoder().decode<JSONValue::Object>(*printed);
    for (const std::string& name : names) {
        // Asserted before at() below, so a recording missing from the output is reported by name.
        ASSERT_TRUE(theirs.contains(name)) << name;
        EXPECT_EQ(ours(sseFixture(name)), theirs.at(name))
            << name << "\nours:   " << RuvoHarness::defaultJSONEncoder().encode(ours(sseFixture(name)))
            << "\ntheirs: " << RuvoHarness::defaultJSONEncoder().encode(theirs.at(name));
    }
}

} // namespace
} // namespace RuvoHarnessGateway
