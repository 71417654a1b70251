/*
 * Infers a model's vendor from its identifier and picks the context window from that vendor. The
 * part before the first slash is tried first, then the start of the whole text, both in lower
 * case.
 */
#include <RuvoHarness/Model/AutoModelInfoProvider.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <unicode/uchar.h>

namespace RuvoHarness {

namespace {

namespace Unicode = Platform::Foundation::Unicode;

/// The Unicode Numeric_Type property, which also holds for ideographs with a numeric value ("五"), not only the
/// number categories.
bool isNumeric(char32_t scalar) {
    return u_getIntPropertyValue(static_cast<UChar32>(scalar), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

ModelVendor vendorOf(std::string_view modelID) {
    if (auto slash = modelID.find('/'); slash != std::string_view::npos) {
        std::string prefix = Unicode::lowercased(modelID.substr(0, slash));
        if (prefix == "anthropic") {
            return ModelVendor::anthropic;
        }
        if (prefix == "openai") {
            return ModelVendor::openAI;
        }
    }
    // An unrecognised prefix falls through with its slash still in the text, so "foo/gpt-4"
    // matches no family name and ends as unknown.
    std::string lowered = Unicode::lowercased(modelID);
    if (lowered.starts_with("claude")) {
        return ModelVendor::anthropic;
    }
    if (lowered.starts_with("gpt")) {
        return ModelVendor::openAI;
    }
    auto characters = Unicode::graphemes(lowered);
    // The size check keeps characters[1] in range. "o3-mini" passes on its "3", while "omni" fails
    // on its "m".
    if (characters.size() >= 2 && characters[0] == "o" && isNumeric(Unicode::scalars(characters[1]).front())) {
        return ModelVendor::openAI;
    }
    return ModelVendor::unknown;
}

} // namespace

Model AutoModelInfoProvider::model(std::string_view modelID) const {
    ModelVendor vendor = vendorOf(modelID);
    // An unknown vendor also gets the 128000 window.
    std::int64_t contextWindow = vendor == ModelVendor::anthropic ? 200000 : 128000;
    return Model(std::move(vendor), WireModelID(std::string(modelID)), contextWindow);
}

} // namespace RuvoHarness
