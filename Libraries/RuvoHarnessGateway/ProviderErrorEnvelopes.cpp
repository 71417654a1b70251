/*
 * Parses provider error bodies into typed envelopes without letting a parse error escape. Both
 * readers take the "error" object from a shared helper, then copy its text members under one rule:
 * a missing message or a member of the wrong type rejects the whole body, so callers never see a
 * half-filled envelope.
 */
#include <RuvoHarnessGateway/ProviderErrorEnvelopes.hpp>

#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/JSONValue.hpp>

namespace RuvoHarnessGateway {
namespace {

using Platform::Foundation::JSONObject;
using FoundationJSONValue = Platform::Foundation::JSONValue;

/// The "error" object of a body, or null.
std::optional<FoundationJSONValue> errorObject(std::string_view body) {
    if (body.empty()) {
        return std::nullopt; // an empty body is no JSON (and the reader is not handed a view without storage)
    }
    try {
        FoundationJSONValue root = Platform::Foundation::JSONReader::read(body);
        const JSONObject* object = root.objectValue();
        const FoundationJSONValue* error = object ? object->find("error") : nullptr;
        if (!error || !error->objectValue()) {
            return std::nullopt;
        }
        // Returned by value because the pointer leads into root, which is destroyed on return.
        return *error;
    } catch (...) {
        // Malformed JSON counts as no envelope, which lets the error mappers fall back to the raw
        // body.
        return std::nullopt;
    }
}

/// Reads an optional text member: absent or null gives none; any other non-text fails the body.
bool optionalText(const JSONObject& object, std::string_view key, std::optional<std::string>& out) {
    const FoundationJSONValue* value = object.find(key);
    if (!value || value->isNull()) {
        return true;
    }
    if (const auto* text = value->stringValue()) {
        out = *text;
        return true;
    }
    return false;
}

// Unlike optionalText, null is refused here along with an absent key; an empty string is accepted.
bool requiredText(const JSONObject& object, std::string_view key, std::string& out) {
    const FoundationJSONValue* value = object.find(key);
    const auto* text = value ? value->stringValue() : nullptr;
    if (!text) {
        return false;
    }
    out = *text;
    return true;
}

} // namespace

std::optional<AnthropicErrorEnvelope> AnthropicErrorEnvelope::read(std::string_view body) {
    const auto error = errorObject(body);
    if (!error) {
        return std::nullopt;
    }
    // The dereference relies on errorObject returning only values that hold an object; detail
    // refers into error, which must outlive it.
    const JSONObject& detail = *error->objectValue();
    AnthropicErrorEnvelope envelope;
    if (!requiredText(detail, "message", envelope.error.message) ||
        !optionalText(detail, "type", envelope.error.type)) {
        return std::nullopt;
    }
    return envelope;
}

std::optional<OpenAIErrorEnvelope> OpenAIErrorEnvelope::read(std::string_view body) {
    const auto error = errorObject(body);
    if (!error) {
        return std::nullopt;
    }
    const JSONObject& detail = *error->objectValue();
    OpenAIErrorEnvelope envelope;
    // One bad optional member is enough to fail: {"error": {"message": "x", "code": 42}} gives
    // none because 42 is not text, while "code": null leaves code unset and the envelope is
    // returned.
    if (!requiredText(detail, "message", envelope.error.message) ||
        !optionalText(detail, "type", envelope.error.type) || !optionalText(detail, "code", envelope.error.code) ||
        !optionalText(detail, "param", envelope.error.param)) {
        return std::nullopt;
    }
    return envelope;
}

} // namespace RuvoHarnessGateway
