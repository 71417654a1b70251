/*
 * Pins how a model identifier alone decides vendor and context window, and how that identifier
 * travels as JSON.
 */
#include <RuvoHarness/Model/AutoModelInfoProvider.hpp>

#include <RuvoHarness/Model/SharedJSONCoders.hpp>

#include <Platform/Foundation/DecodingError.hpp>

#include <gtest/gtest.h>

namespace RuvoHarness {
namespace {

TEST(AutoModelInfoProviderTests, InfersVendorAndWindowFromTheIdentifier) {
    struct Case {
        std::string id;
        ModelVendor vendor;
        std::int64_t window;
    };
    // Matching ignores case. Text before a slash decides by itself: "foo/claude-3" stays unknown
    // although the rest would match. An "o" needs a numeric character right after it, so "o3-mini"
    // matches and "ox" does not. The unknown vendor still gets a window of 128000.
    const Case cases[] = {
        {"anthropic/claude-sonnet-5-5", ModelVendor::anthropic, 200000},
        {"claude-sonnet-5-5", ModelVendor::anthropic, 200000},
        {"CLAUDE-x", ModelVendor::anthropic, 200000},
        {"Anthropic/anything", ModelVendor::anthropic, 200000},
        {"OpenAI/whatever", ModelVendor::openAI, 128000},
        {"GPT-4o", ModelVendor::openAI, 128000},
        {"o3-mini", ModelVendor::openAI, 128000},
        {"o\u0663", ModelVendor::openAI, 128000}, // an Arabic-Indic digit is numeric too
        {"o\u4e94", ModelVendor::openAI, 128000}, // so is an ideograph with a numeric value
        {"o\u2155x", ModelVendor::openAI, 128000},
        {"o", ModelVendor::unknown, 128000},
        {"ox", ModelVendor::unknown, 128000},
        {"foo/claude-3", ModelVendor::unknown, 128000},
        {"mistral/gpt", ModelVendor::unknown, 128000},
        {"", ModelVendor::unknown, 128000},
    };
    for (const auto& c : cases) {
        Model model = AutoModelInfoProvider().model(c.id);
        EXPECT_EQ(model.vendor(), c.vendor) << c.id;
        EXPECT_EQ(model.contextWindow(), c.window) << c.id;
        EXPECT_EQ(model.wireModelID().rawValue, c.id) << "the wire identifier keeps prefix and capitals";
    }
}

TEST(AutoModelInfoProviderTests, WireIdentifierIsABareJSONString) {
    const WireModelID id("anthropic/claude-sonnet-5-5");
    // The slash must stay unescaped, because the comparison is on the exact encoded text.
    EXPECT_EQ(defaultJSONEncoder().encode(id), R"("anthropic/claude-sonnet-5-5")");
    EXPECT_EQ(defaultJSONDecoder().decode<WireModelID>(R"("GPT-4o")"), WireModelID("GPT-4o"));
    // The keyed form is refused, so a wrapper object around the string cannot slip in as a second
    // accepted format.
    EXPECT_THROW((void)defaultJSONDecoder().decode<WireModelID>(R"({"rawValue":"x"})"),
                 Platform::Foundation::DecodingError);
}

} // namespace
} // namespace RuvoHarness
