/*
 * Converts tool result parts to text, to and from their stored form, and to hashes. The
 * conversions switch on kind(), the index of the variant's current type, so the pointer then
 * dereferenced is not null as long as Case and the variant list the types in the same order.
 * decode() keeps a part with an unfamiliar "type" as an unknown block whose payload is the
 * remaining members as JSON text, and encode() spreads that payload out again.
 */
#include <RuvoHarness/Model/ToolResult.hpp>

#include <RuvoHarness/Model/SharedJSONCoders.hpp>

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>
#include <Platform/Foundation/Hasher.hpp>
#include <Platform/Foundation/JSONWriter.hpp>

namespace RuvoHarness {

namespace {

/// The text of `object` written by `encoder`, or "{}" when it cannot be written as UTF-8 text.
std::string writtenOrEmptyObject(const JSONValue::Object& object, const Platform::Foundation::JSONEncoder& encoder) {
    try {
        std::string text = encoder.encode(object);
        return Platform::Foundation::isValidUTF8(text) ? text : "{}";
    } catch (const Platform::Foundation::EncodingError&) {
        // Only encoding errors become "{}"; other exceptions, such as a failed allocation, pass
        // through.
        return "{}";
    }
}

} // namespace

std::string ToolResult::flattened(const Platform::Foundation::JSONEncoder& encoder) const {
    switch (kind()) {
    case Case::text:
        return *ifText();
    case Case::json:
        return writtenOrEmptyObject(*ifJSON(), encoder);
    case Case::image:
        return "[image]";
    case Case::unknown:
        break;
    }
    return "[unsupported content]";
}

void ToolResult::encode(Platform::Foundation::Encoder& encoder) const {
    auto container = encoder.container();
    switch (kind()) {
    case Case::text:
        container.encode("type", "text");
        container.encode("text", *ifText());
        return;
    case Case::json:
        container.encode("type", "json");
        container.encode("json", *ifJSON());
        return;
    case Case::image:
        container.encode("type", "image");
        container.encode("image", *ifImage());
        return;
    case Case::unknown:
        break;
    }
    const UnknownBlock& unknown = *ifUnknown();
    JSONValue::Object members;
    try {
        if (auto object = defaultJSONDecoder().decode<JSONValue>(unknown.payload).objectValue()) {
            members = std::move(*object);
        }
    } catch (const Platform::Foundation::DecodingError&) {
        // A payload that is not a JSON object is written as the type alone.
    }
    // Assigned last so that the kind wins over a "type" in the payload: kind "audio" with payload
    // {"type":"x","n":1} is written with type "audio" and n 1.
    members.insert_or_assign("type", JSONValue(unknown.kind));
    for (const auto& [key, value] : members) {
        container.encode(key, value);
    }
}

ToolResult ToolResult::decode(const Platform::Foundation::Decoder& decoder) {
    auto container = decoder.container();
    auto type = container.decode<std::string>("type");
    if (type == "text") {
        return text(container.decode<std::string>("text"));
    }
    if (type == "json") {
        return json(container.decode<JSONValue::Object>("json"));
    }
    if (type == "image") {
        return image(container.decode<BinaryReferenceBlock>("image"));
    }
    JSONValue::Object members = decoder.decode<JSONValue::Object>();
    // The type lives on as the block's kind, so it is taken out of the payload:
    // {"type":"audio","n":1} becomes kind "audio" with payload {"n":1}.
    members.erase("type");
    return unknown(UnknownBlock{std::move(type), writtenOrEmptyObject(members, defaultJSONEncoder())});
}

std::string flattenedContent(const std::vector<ToolResult>& parts) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // An empty part still gets its separator: "a", "" and "b" give "a", two line feeds and
        // "b". No parts give an empty text.
        if (i > 0) {
            text += '\n';
        }
        text += parts[i].flattened(defaultJSONEncoder());
    }
    return text;
}

} // namespace RuvoHarness

std::size_t std::hash<RuvoHarness::ToolResult>::operator()(const RuvoHarness::ToolResult& part) const noexcept {
    using Case = RuvoHarness::ToolResult::Case;
    Platform::Foundation::Hasher hasher;
    // The kind goes in first, so parts of different cases with similar payloads feed the hasher
    // differently.
    hasher.combine(part.kind());
    switch (part.kind()) {
    case Case::text:
        hasher.combine(*part.ifText());
        break;
    case Case::json:
        hasher.combine(*part.ifJSON());
        break;
    case Case::image:
        hasher.combine(*part.ifImage());
        break;
    case Case::unknown:
        hasher.combine(*part.ifUnknown());
        break;
    }
    return hasher.finalize();
}
