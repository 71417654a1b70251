/*
 * Gives structured content as JSON bytes or as a tree, whichever form it is held in, with an empty
 * object in place of a document that cannot be encoded.
 */
#include <Platform/SkillServer/ToolCallOutcome.hpp>

#include <Platform/Foundation/EncodingError.hpp>
#include <Platform/Foundation/JSONEncoder.hpp>
#include <Platform/Foundation/JSONReadBack.hpp>
#include <Platform/Foundation/JSONReader.hpp>

namespace Platform::SkillServer {

std::string StructuredContent::bytes() const {
    if (const auto* text = std::get_if<std::string>(&form_)) {
        return *text;
    }
    try {
        return Foundation::JSONEncoder().encode(std::get<Foundation::JSONValue>(form_));
    } catch (...) {
        return "{}";
    }
}

// Called on an rvalue because a held document is moved out, not copied; held text is only parsed.
std::optional<Foundation::JSONValue> StructuredContent::value() && {
    if (const auto* text = std::get_if<std::string>(&form_)) {
        try {
            return Foundation::JSONReader::read(*text);
        } catch (...) {
            return std::nullopt;
        }
    }
    try {
        // The default encoder's options, which `bytes` writes with.
        return Foundation::readBack(std::move(std::get<Foundation::JSONValue>(form_)));
    } catch (const Foundation::EncodingError&) {
        // Agrees with the "{}" that `bytes` gives for such a document.
        return Foundation::JSONValue(Foundation::JSONObject{});
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace Platform::SkillServer
