/*
 * Drives one whole engine turn over real HTTP against a loopback server that replays recorded
 * event streams. The first reply asks for a tool, the engine runs it and posts the result, and the
 * second reply closes the turn. The checks follow that path from the streamed events to the
 * engine's transcript and finally to the request bodies the server captured. Those bodies are
 * shared with the server's handler, so both sides reach them under one mutex.
 */
#include "WireFixtures.hpp"

#include <Platform/HTTP/Tests/LoopbackServer.hpp>

#include <RuvoHarness/Tests/EngineTestSupport.hpp>

#include <RuvoHarnessGateway/Anthropic/AnthropicMessagesAdapter.hpp>
#include <RuvoHarnessGateway/AnthropicAPIErrorMapper.hpp>
#include <RuvoHarnessGateway/StreamingAPIClient.hpp>

#include <RuvoHarness/Engine/Compactor.hpp>
#include <RuvoHarness/Engine/QueryEngine.hpp>
#include <RuvoHarness/Model/ReasoningBlock.hpp>
#include <RuvoHarness/Model/TextBlock.hpp>
#include <RuvoHarness/Model/ToolResultBlock.hpp>
#include <RuvoHarness/Tools/ToolRegistry.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace RuvoHarnessGateway {
namespace {

using namespace WireFixtures;

using namespace RuvoHarness;
using namespace RuvoHarness::Testing;

/// A headless turn of the query engine over the Anthropic wire: the provider on loopback replays a recorded
/// conversation in which the model calls a tool, gets its result and answers.
TEST(AnthropicEngineTurn, AToolRoundThenTheAnswer) {
    // In the order served: the reply that calls the tool, then the one that answers from its
    // result.
    const std::vector<std::string> rounds{fixture("anthropic-tool-round.sse"), fixture("anthropic-answer-round.sse")};
    // The handler captures these by reference. Declared before the server, they are destroyed
    // after it.
    std::mutex mutex;
    std::vector<std::string> bodies;
    Platform::HTTP::Testing::LoopbackServer loopback;
    loopback.server().Post("/v1/messages", [&](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(mutex);
        bodies.push_back(request.body);
        // The body just stored makes the count the request's number: the first gets index 0, the
        // second index 1. The `min` gives a third request the last reply again instead of letting
        // `at` throw in the handler, and the count of bodies at the end then exposes it.
        response.set_content(rounds.at(std::min(bodies.size(), rounds.size()) - 1), "text/event-stream");
    });
    loopback.start();

    // The null transport makes the client build its own over a URL session, so requests really
    // cross the loopback socket. Plain http is accepted here only because the host is loopback;
    // for another host the client would refuse before sending the key.
    const auto client = std::make_shared<StreamingAPIClient>(
        HTTPClientConfiguration{*Platform::Foundation::URL::parse(loopback.url("")), {}, RetryPolicy{0, 1.0, 30.0}},
        std::make_shared<const AnthropicMessagesAdapter>(PromptCachingMode::inferFromModel,
                                                         ReasoningMode::effort(ReasoningEffort::high), "v1/messages",
                                                         "2023-06-01"),
        std::make_shared<StaticAPIKeyProvider>("sk-1", APICredentials::Header{"x-api-key"}), nullptr,
        std::make_shared<AnthropicAPIErrorMapper>());
    const auto findFiles =
        std::make_shared<FunctionTool>("find_files", [](const JSONValue::Object& input, const auto&) {
            // Checks that the tool input streamed by the first reply reaches the tool as one
            // complete JSON object.
            EXPECT_EQ(input, (JSONValue::Object{{"pattern", "~/Library/Caches/*"}}));
            return ToolOutcome::success("/Users/a/Library/Caches/x", std::nullopt);
        });
    // Registered but not asked for by the recording, so its run count of 0 shows that the engine
    // runs just the tool the model named.
    const auto sizeOf = std::make_shared<FunctionTool>(
        "size", [](const JSONValue::Object&, const auto&) { return ToolOutcome::success("0", std::nullopt); });
    const auto registry = std::make_shared<ToolRegistry>(ToolRegistry::Tools{findFiles, sizeOf});
    const auto engine = std::make_shared<QueryEngine>(
        client, registry, std::make_shared<ListGate>(), Platform::Foundation::URL::fileURL("/tmp", true),
        Model(ModelVendor::anthropic, WireModelID("claude-sonnet-4-5-20250929"), 200000), "Be brief.", 10, 20000,
        std::make_shared<Compactor>(CompactorConfig{{false, TokenBudget::tokens(100000)},
                                                    TokenBudget::tokens(10'000'000),
                                                    TokenBudget::tokens(10'000'000),
                                                    0.4,
                                                    400,
                                                    0,
                                                    2}),
        nullptr, false, std::nullopt, ToolConcurrencyConfig::defaultConfig(),
        DeviceInformation{"device-1", "Desk", DeviceInformation::Platform::macOS},
        std::make_shared<RecordingBackend>(std::set<int>{}), "session-1");

    const Collected collected = collect(engine->submitMessage("Where is the cache?", std::nullopt));
    // Stops the test on a failed turn, as the checks below presuppose both replies, and prints the
    // error's description.
    ASSERT_FALSE(collected.error) << Platform::Core::describe(collected.error);
    EXPECT_EQ(findFiles->runs(), 1);
    EXPECT_EQ(sizeOf->runs(), 0);

    std::string streamed;
    std::size_t toolsStarted = 0;
    std::size_t messagesCompleted = 0;
    for (const StreamEvent& event : collected.events) {
        if (const auto* delta = event.as<StreamEvent::AssistantTextDelta>()) {
            // Deltas of both replies are joined without a separator, which is why the expected
            // text runs "Looking." straight into "The cache".
            streamed += delta->text;
        }
        // Each comparison adds 0 or 1, so the sums count the matching events.
        toolsStarted += event.kind() == StreamEvent::Case::toolExecutionStarted;
        messagesCompleted += event.kind() == StreamEvent::Case::assistantMessageComplete;
    }
    EXPECT_EQ(streamed, "Looking.The cache is in ~/Library/Caches.");
    EXPECT_EQ(toolsStarted, 1u);
    EXPECT_EQ(messagesCompleted, 2u);

    const std::vector<ConversationMessage> transcript = engine->messages();
    // Prompt, reply with the tool call, tool result, final answer. An assertion rather than an
    // expectation, because the indexing below needs all four.
    ASSERT_EQ(transcript.size(), 4u);
    EXPECT_EQ(transcript[0].role, ConversationMessage::Role::user);
    EXPECT_EQ(transcript[1].content.size(), 3u); // thinking, text, tool use
    // The reasoning block has to stay ahead of the text and the tool use, in the order the reply
    // produced them.
    EXPECT_TRUE(transcript[1].content[0].isReasoning());
    EXPECT_EQ(transcript[1].content[1], ContentBlock(TextBlock{"Looking."}));
    EXPECT_EQ(transcript[1].toolUses().at(0).id, "toolu_1");
    const auto* result = transcript[2].content.at(0).as<ToolResultBlock>();
    ASSERT_NE(result, nullptr);
    // The id ties the result to its call: it must equal the one in the assistant message before
    // it.
    EXPECT_EQ(result->toolUseId, "toolu_1");
    EXPECT_EQ(result->content(), "/Users/a/Library/Caches/x");
    EXPECT_EQ(transcript[3].content, std::vector<ContentBlock>{TextBlock{"The cache is in ~/Library/Caches."}});
    EXPECT_EQ(transcript[3].origin->model->requestedModel, "claude-sonnet-4-5-20250929");

    // The second request replays the signed thinking of the latest reply and carries the tool's result.
    std::lock_guard lock(mutex);
    // One request per reply. A repeated attempt or an extra round would raise the count, and
    // `bodies[1]` needs the second entry.
    ASSERT_EQ(bodies.size(), 2u);
    // Matches raw text, so it relies on the body being written compactly with its keys in this
    // order.
    EXPECT_NE(bodies[1].find(R"({"signature":"sig-1","thinking":"Need a search.","type":"thinking"})"),
              std::string::npos);
    EXPECT_NE(bodies[1].find(R"("tool_use_id":"toolu_1","type":"tool_result")"), std::string::npos);
    // The high reasoning effort given to the adapter appears on the wire as enabled thinking with
    // a budget of 8192 tokens.
    EXPECT_NE(bodies[1].find(R"("thinking":{"budget_tokens":8192,"type":"enabled"})"), std::string::npos);
}

} // namespace
} // namespace RuvoHarnessGateway
