/*
 * Pins down how text becomes a JSON-RPC message or a refusal, and how a message becomes text
 * again. Decoding gives either a message, whose variant tells requests from error answers, or a
 * refusal with an error code and, where one could be read, the identifier to answer to. The last
 * two tests go past the nesting limit, where a request turns into a refusal but an answer turns
 * into an error message for the request it belongs to.
 */
#include <Platform/MCP/JSONRPCMessage.hpp>
#include <Platform/MCP/MCPError.hpp>

#include <gtest/gtest.h>

#include <string>

using namespace Platform::MCP;

namespace {

TEST(JSONRPCMessageTests, ReadsEachKindAndWritesItBackCompact) {
    const char* texts[] = {
        R"({"jsonrpc":"2.0","id":7,"method":"tools/call","params":{"name":"a/b"}})",
        R"({"jsonrpc":"2.0","id":"x-1","method":"ping"})",
        R"({"jsonrpc":"2.0","method":"notifications/initialized"})",
        R"({"jsonrpc":"2.0","id":3,"result":{}})",
        R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"Parse error"}})",
        R"({"jsonrpc":"2.0","id":"e","error":{"code":-32000,"message":"Gone","data":[1]}})",
    };
    for (const char* text : texts) {
        auto message = JSONRPCMessage::decode(text);
        ASSERT_TRUE(message.has_value()) << text;
        // The comparison is byte for byte, so each sample has to use the encoder's own key order
        // and no spaces.
        EXPECT_EQ(message->encode(), text);
    }
    const auto request = JSONRPCMessage::decode(texts[0]);
    EXPECT_EQ(std::get<JSONRPCRequest>(request->value()).id, RequestID(7));
    EXPECT_EQ(std::get<JSONRPCRequest>(JSONRPCMessage::decode(texts[1])->value()).id, RequestID("x-1"));
}

TEST(JSONRPCMessageTests, RefusesWhatIsNoMessageWithTheIdentifierWhenItCanBeRead) {
    struct Case {
        const char* text;
        std::int64_t code;
        std::optional<RequestID> id;
    };
    // Text that is no JSON gives a parse error; JSON that is no message gives an invalid request.
    // The identifier survives a wrong version, method or params, but 1.5 is not accepted as one,
    // so that case expects none.
    const Case cases[] = {
        {"{not json", MCPError::parseError, std::nullopt},
        {"", MCPError::parseError, std::nullopt},
        {"[1]", MCPError::invalidRequest, std::nullopt},
        {R"({"id":4,"method":"ping"})", MCPError::invalidRequest, RequestID(4)},
        {R"({"jsonrpc":"1.0","id":"a","method":"ping"})", MCPError::invalidRequest, RequestID("a")},
        {R"({"jsonrpc":"2.0","id":5,"method":3})", MCPError::invalidRequest, RequestID(5)},
        {R"({"jsonrpc":"2.0","id":1.5,"method":"ping"})", MCPError::invalidRequest, std::nullopt},
        {R"({"jsonrpc":"2.0","id":6,"method":"ping","params":"x"})", MCPError::invalidRequest, RequestID(6)},
        {R"({"jsonrpc":"2.0","id":8})", MCPError::invalidRequest, RequestID(8)},
    };
    for (const Case& c : cases) {
        const auto message = JSONRPCMessage::decode(c.text);
        ASSERT_FALSE(message.has_value()) << c.text;
        EXPECT_EQ(message.error().error.code, c.code) << c.text;
        EXPECT_EQ(message.error().id, c.id) << c.text;
    }
}

/// A tools/call whose whole message is nested `depth` levels deep (the message and its params are two of them).
std::string callNested(std::size_t depth) {
    // The message, params and arguments objects are three levels and the arrays supply the rest:
    // 512 means 509 arrays. A depth below 3 would wrap around, as the type is unsigned.
    const std::size_t arrays = depth - 3;
    return R"({"jsonrpc":"2.0","id":9,"method":"tools/call","params":{"name":"scan_junk","arguments":{"apps":)" +
           std::string(arrays, '[') + std::string(arrays, ']') + "}}}";
}

// The reader keeps its 512 levels; deeper text that is JSON still has its request answered by its identifier.
TEST(JSONRPCMessageTests, ARequestNestedTooDeeplyIsRefusedByItsIdentifier) {
    struct Case {
        std::size_t depth;
        bool read;
    };
    // 512 is the last depth that is read and 513 the first refused; 10000 shows that the
    // identifier is found far beyond the limit too.
    const Case cases[] = {{511, true}, {512, true}, {513, false}, {10000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        const auto message = JSONRPCMessage::decode(callNested(c.depth));
        if (c.read) {
            ASSERT_TRUE(message.has_value());
            EXPECT_EQ(std::get<JSONRPCRequest>(message->value()).id, RequestID(9));
            continue;
        }
        ASSERT_FALSE(message.has_value());
        EXPECT_EQ(message.error().id, RequestID(9));
        EXPECT_EQ(message.error().error.code, MCPError::invalidRequest);
        EXPECT_EQ(message.error().error.message, "Invalid Request: nested more than 512 levels deep");
    }
    // Still no JSON, however deep: a parse error without an identifier.
    const auto broken = JSONRPCMessage::decode(callNested(10000).substr(0, 5000));
    // The cut at 5000 characters falls among the 9997 opening brackets, so nothing is closed.
    ASSERT_FALSE(broken.has_value());
    EXPECT_EQ(broken.error().error.code, MCPError::parseError);
    EXPECT_EQ(broken.error().id, std::nullopt);
}

// A client's answer to the server's own request, nested too deeply, becomes an error for that request.
TEST(JSONRPCMessageTests, AnAnswerNestedTooDeeplyIsAnErrorForItsRequest) {
    // 600 arrays inside the result and message objects make 602 levels, well over 512.
    const std::string text =
        R"({"jsonrpc":"2.0","id":3,"result":{"content":)" + std::string(600, '[') + std::string(600, ']') + "}}";
    const auto message = JSONRPCMessage::decode(text);
    // Decoding succeeds here, unlike for a request: the failure is handed on as the answer to
    // request 3.
    ASSERT_TRUE(message.has_value());
    const auto& failure = std::get<JSONRPCErrorResponse>(message->value());
    EXPECT_EQ(failure.id, RequestID(3));
    EXPECT_EQ(failure.error.code, MCPError::invalidRequest);
}

} // namespace
