/*
 * Translates between JSON-RPC text and the four message kinds. decode() parses the text, checks
 * the envelope and picks the kind from the members present; its error branch holds a ready answer
 * for the peer. Text the reader refuses goes to unreadable(), which reads it a second time to
 * recover the identifier. In the other direction, encode() writes out the object that json()
 * builds.
 */
#include <Platform/MCP/JSONRPCMessage.hpp>

#include <Platform/MCP/MCPError.hpp>

#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/JSONWriter.hpp>

#include <string>

namespace Platform::MCP {

namespace {

using Foundation::JSONObject;
using Foundation::JSONValue;

JSONRPCErrorResponse invalid(std::optional<RequestID> id) {
    return {std::move(id), {MCPError::invalidRequest, "Invalid Request", std::nullopt}};
}

/// What text the reader refuses is answered with: a parse error, unless it is JSON nested deeper than the reader
/// reads, which is answered by its identifier; a client's answer to a request of the server, nested so deep, is
/// taken as an error for that request, so that its waiter ends.
std::expected<JSONRPCMessage, JSONRPCErrorResponse> unreadable(std::string_view text) {
    JSONValue top;
    try {
        // This second reading tells the two cases apart: it succeeds for JSON that is merely too
        // deep, and a failure here as well leads to the parse error.
        top = Foundation::JSONReader::readTop(text, 1);
    } catch (const std::exception&) {
        return std::unexpected(JSONRPCErrorResponse{std::nullopt, {MCPError::parseError, "Parse error", std::nullopt}});
    }
    const JSONObject* object = top.objectValue();
    const JSONValue* idValue = object ? object->find("id") : nullptr;
    std::optional<RequestID> id = idValue ? RequestID::from(*idValue) : std::nullopt;
    JSONRPCErrorResponse refused{
        std::move(id),
        {MCPError::invalidRequest,
         "Invalid Request: nested more than " + std::to_string(Foundation::JSONReader::maximumDepth) + " levels deep",
         std::nullopt}};
    // With id 7 and a "result" nested too deep, the caller gets an error message for request 7, as
    // if the peer had sent it. With a "method" it gets an answer to send back instead, also under
    // id 7.
    if (refused.id && !object->contains("method") && (object->contains("result") || object->contains("error"))) {
        return JSONRPCMessage(std::move(refused));
    }
    return std::unexpected(std::move(refused));
}

// Keeps absent and null apart: a missing key gives nullopt, a null member gives an optional that
// holds a null value.
std::optional<JSONValue> member(const JSONObject& object, std::string_view key) {
    const JSONValue* value = object.find(key);
    return value ? std::optional<JSONValue>(*value) : std::nullopt;
}

} // namespace

std::expected<JSONRPCMessage, JSONRPCErrorResponse> JSONRPCMessage::decode(std::string_view text) {
    JSONValue document;
    try {
        document = Foundation::JSONReader::read(text);
    } catch (const std::exception&) {
        return unreadable(text);
    }
    const JSONObject* object = document.objectValue();
    if (!object) {
        return std::unexpected(invalid(std::nullopt));
    }
    // Both variables are needed below: no idValue means that no "id" was sent, while idValue
    // without id means that one was sent which RequestID cannot read.
    const JSONValue* idValue = object->find("id");
    const std::optional<RequestID> id = idValue ? RequestID::from(*idValue) : std::nullopt;
    const JSONValue* version = object->find("jsonrpc");
    if (!version || !version->stringValue() || *version->stringValue() != "2.0") {
        return std::unexpected(invalid(id));
    }
    std::optional<JSONValue> params = member(*object, "params");
    // "params": null is refused here, since member() returns it as present.
    if (params && !params->objectValue() && !params->arrayValue()) {
        return std::unexpected(invalid(id));
    }
    // "method" is looked at first, so a message that has it is never read as a response, even with
    // a "result" beside it.
    if (const JSONValue* method = object->find("method")) {
        if (!method->stringValue()) {
            return std::unexpected(invalid(id));
        }
        if (!idValue) {
            return JSONRPCMessage(JSONRPCNotification{*method->stringValue(), std::move(params)});
        }
        if (!id) {
            return std::unexpected(invalid(std::nullopt));
        }
        return JSONRPCMessage(JSONRPCRequest{*id, *method->stringValue(), std::move(params)});
    }
    // A result needs a readable identifier; without one it falls through to the checks below.
    if (const JSONValue* result = object->find("result"); result && id) {
        return JSONRPCMessage(JSONRPCResponse{*id, *result});
    }
    // An error is accepted even without an identifier, which its sender may have been unable to
    // read. Its code must be an integer and its message a string, or the whole message is invalid.
    if (const JSONValue* error = object->find("error"); error && error->objectValue()) {
        const JSONValue* code = error->objectValue()->find("code");
        const JSONValue* message = error->objectValue()->find("message");
        if (code && code->kind() == JSONValue::Kind::integer && message && message->stringValue()) {
            return JSONRPCMessage(JSONRPCErrorResponse{
                id, {*code->intValue(), *message->stringValue(), member(*error->objectValue(), "data")}});
        }
    }
    return std::unexpected(invalid(id));
}

JSONValue JSONRPCMessage::json() const& {
    // Copies the message and runs the moving overload on the copy, so the object is built in one
    // place only.
    return JSONRPCMessage(*this).json();
}

JSONValue JSONRPCMessage::json() && {
    JSONObject object{{"jsonrpc", "2.0"}};
    // The variant is visited as non-const so that the branches can move their payload out; the
    // message is spent afterwards.
    std::visit(
        [&object](auto& message) {
            using T = std::decay_t<decltype(message)>;
            if constexpr (std::is_same_v<T, JSONRPCRequest> || std::is_same_v<T, JSONRPCNotification>) {
                if constexpr (std::is_same_v<T, JSONRPCRequest>) {
                    object.insertOrAssign("id", message.id.json());
                }
                object.insertOrAssign("method", std::move(message.method));
                if (message.params) {
                    object.insertOrAssign("params", std::move(*message.params));
                }
            } else if constexpr (std::is_same_v<T, JSONRPCResponse>) {
                object.insertOrAssign("id", message.id.json());
                object.insertOrAssign("result", std::move(message.result));
            } else {
                object.insertOrAssign("id", message.id ? message.id->json() : JSONValue());
                JSONObject error{{"code", message.error.code}, {"message", std::move(message.error.message)}};
                if (message.error.data) {
                    error.insertOrAssign("data", std::move(*message.error.data));
                }
                object.insertOrAssign("error", std::move(error));
            }
        },
        value_);
    return object;
}

namespace {

std::string write(const JSONValue& value) {
    Foundation::JSONEncodingOptions options;
    options.escapesSlashes = false;
    return Foundation::JSONWriter::write(value, options);
}

} // namespace

std::string JSONRPCMessage::encode() const& {
    return write(json());
}

std::string JSONRPCMessage::encode() && {
    return write(std::move(*this).json());
}

} // namespace Platform::MCP
