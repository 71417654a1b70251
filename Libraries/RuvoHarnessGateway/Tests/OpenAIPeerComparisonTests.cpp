/*
 * Folds recorded OpenAI event streams through the library's two aggregators and compares text,
 * tool calls and usage with what a Node.js script prints for the same streams. A loopback server
 * offers each fixture at its own path, and the script receives the server's URL followed by pairs
 * of wire and fixture name. Its output is decoded as an object keyed by fixture name, so the names
 * must agree on both sides. The same fixtures are then framed and folded in process and reduced to
 * the same JSON shape for one equality check each.
 */
#include "WireFixtures.hpp"

#include <Platform/HTTP/Tests/LoopbackServer.hpp>

#include <RuvoHarnessGateway/OpenAICompletions/OpenAIStreamAggregator.hpp>
#include <RuvoHarnessGateway/OpenAIResponses/OpenAIResponsesStreamAggregator.hpp>
#include <RuvoHarnessGateway/Streaming/SSEFramer.hpp>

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

using RuvoHarness::APIStreamEvent;
using RuvoHarness::JSONValue;

/// Feeds the fixture's events to an aggregator until it is done, as the adapters do.
template <typename Aggregator> std::optional<APIStreamEvent::MessageComplete> fold(const std::string& body) {
    std::vector<SSEEvent> events;
    SSEFramer framer;
    // The framer is not told that the body ends, so a last block without its closing blank line
    // gives no event here.
    framer.feed(body, [&](SSEEvent event) { events.push_back(std::move(event)); });
    Aggregator aggregator(RuvoHarness::Model("OpenAI", RuvoHarness::WireModelID("gpt-x"), 1), std::nullopt);
    for (const SSEEvent& event : events) {
        for (const APIStreamEvent& output : aggregator.handle(event.data)) {
            // The first completion ends the fold, and earlier outputs such as text deltas are
            // dropped, because the final message already carries the whole reply.
            if (const auto* done = output.ifMessageComplete()) {
                return *done;
            }
        }
        if (aggregator.done()) {
            break;
        }
    }
    // A stream that stops without a completion gives nullopt, which the test reports as a failure
    // for that fixture.
    return std::nullopt;
}

JSONValue shaped(const APIStreamEvent::MessageComplete& done) {
    std::string text;
    JSONValue::Array calls;
    for (const RuvoHarness::ContentBlock& block : done.message.content) {
        if (const auto* t = block.as<RuvoHarness::TextBlock>()) {
            // Text blocks are joined without a separator, and blocks that are neither text nor
            // tool use, such as reasoning, stay out of the comparison.
            text += t->text;
        } else if (const auto* use = block.as<RuvoHarness::ToolUseBlock>()) {
            calls.push_back(Object{{"id", use->id}, {"input", use->input}, {"name", use->name}});
        }
    }
    return Object{{"text", std::move(text)},
                  {"tool_calls", std::move(calls)},
                  {"usage", Object{{"cache_read", done.usage.cacheReadInputTokens},
                                   {"input", done.usage.inputTokens},
                                   {"output", done.usage.outputTokens}}}};
}

/// Well-formed recorded streams of both wires give the official SDK's final content, tool calls and usage.
TEST(OpenAIPeerComparison, TheOfficialSDKReadsTheSameFinalReplies) {
    if (!run("command -v node >/dev/null 2>&1 && echo yes") ||
        !std::filesystem::exists(peers + "/node_modules/openai")) {
        GTEST_SKIP() << "Node.js or the peer packages are missing (npm ci --prefix " << peers << ")";
    }
    const std::vector<std::pair<std::string, std::string>> streams{
        {"completions", "openai-completions-stream"},
        {"responses", "openai-responses-stream"},
        {"responses", "openai-responses-tool-call"},
    };
    Platform::HTTP::Testing::LoopbackServer loopback;
    for (const auto& [wire, name] : streams) {
        const std::string path = "/" + name + (wire == "completions" ? "/chat/completions" : "/responses");
        // The handler owns its copy of the fixture, since it runs long after this loop iteration
        // has ended.
        loopback.server().Post(path, [body = sseFixture(name)](const httplib::Request&, httplib::Response& response) {
            response.set_content(body, "text/event-stream");
        });
    }
    loopback.start();

    // The script is named by a relative path, so the shell has to change into the peer directory
    // first.
    std::string command = "cd '" + peers + "' && node openai-final-messages.mjs " + loopback.url("");
    for (const auto& [wire, name] : streams) {
        command += " " + wire + " " + name;
    }
    const auto printed = run(command);
    ASSERT_TRUE(printed) << command;
    const auto theirs = RuvoHarness::defaultJSONDecoder().decode<JSONValue::Object>(*printed);
    for (const auto& [wire, name] : streams) {
        const auto done = wire == "completions" ? fold<OpenAIStreamAggregator>(sseFixture(name))
                                                : fold<OpenAIResponsesStreamAggregator>(sseFixture(name));
        ASSERT_TRUE(done) << name;
        ASSERT_TRUE(theirs.contains(name)) << name;
        EXPECT_EQ(shaped(*done), theirs.at(name))
            << name << "\nours:   " << RuvoHarness::defaultJSONEncoder().encode(shaped(*done))
            << "\ntheirs: " << RuvoHarness::defaultJSONEncoder().encode(theirs.at(name));
    }
}

} // namespace
} // namespace RuvoHarnessGateway
