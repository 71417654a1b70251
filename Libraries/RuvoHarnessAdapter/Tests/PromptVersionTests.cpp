/*
 * Pins the version string computed from a prompt and its tools: twelve lower-case hex characters
 * taken from the front of a SHA-256 digest. The tools are in-memory stubs carrying just a name, a
 * description and a schema, so what goes into the digest is visible in each test. Fixed expected
 * values catch a change in the hashed byte layout, and comparisons with a base value show which
 * edits may and may not change the version.
 */
#include <RuvoHarnessAdapter/Tools/PromptVersion.hpp>

#include <RuvoHarness/Model/SharedJSONCoders.hpp>
#include <RuvoHarness/Tools/ToolOutcome.hpp>

#include <Platform/Foundation/SHA256.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

namespace {

using RuvoHarness::BaseTool;
using RuvoHarness::JSONValue;
using RuvoHarnessAdapter::PromptVersion::of;

class SchemaTool final : public BaseTool {
public:
    SchemaTool(std::string name, std::string description, std::string schema)
        : name_(std::move(name)), description_(std::move(description)),
          schema_(RuvoHarness::defaultJSONDecoder().decode<JSONValue>(schema)) {}
    std::string name() const override { return name_; }
    std::string description() const override { return description_; }
    JSONValue inputSchema() const override { return schema_; }
    RuvoHarness::ToolOutcome execute(const JSONValue::Object&,
                                     const RuvoHarness::ToolExecutionContext&) const override {
        // No test here runs a tool, so a fixed empty success is enough.
        return RuvoHarness::ToolOutcome::success("", std::nullopt);
    }

private:
    std::string name_, description_;
    JSONValue schema_;
};

using Tools = std::vector<std::shared_ptr<const BaseTool>>;

std::shared_ptr<const BaseTool> tool(std::string name, std::string description, std::string schema = "{}") {
    return std::make_shared<SchemaTool>(std::move(name), std::move(description), std::move(schema));
}

// SHA-256 of zero bytes begins with these digits, so the match fails as soon as a separator,
// length or count is hashed for empty input.
TEST(PromptVersion, AnEmptyPromptWithoutToolsIsTheDigestOfNothing) {
    EXPECT_EQ(of("", {}), "e3b0c44298fc");
}

// The input file's digest was taken with sha256sum: d61ec5891c6a203a6f584e980cad89702cb1d38160197a65b960e01a88d72027.
TEST(PromptVersion, TheHashedBytesAreThePromptThenEachToolInNameOrder) {
    std::ifstream file(std::string(RUVO_TEST_DIR) + "/Golden/PromptVersionInput.bin", std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A missing file reads as zero bytes, so this stops the test before a digest is compared.
    ASSERT_EQ(bytes.size(), 88u);
    // Passed with b_tool first, so the expected digest is reached only if the tools are sorted by
    // name.
    const Tools tools = {tool("b_tool", "Bee", R"({"type":"object","properties":{"x":{"type":"string"}}})"),
                         tool("a_tool", "Ay")};
    EXPECT_EQ(of("You help.", tools), "d61ec5891c6a");
    EXPECT_EQ(Platform::Foundation::SHA256::hexDigest(bytes).substr(0, 12), "d61ec5891c6a");
}

TEST(PromptVersion, OrderAndKeyOrderChangeNothingWhileEveryTextDoes) {
    const auto a = tool("alpha", "First.", R"({"type":"object","required":["x"]})");
    const auto b = tool("beta", "Second.");
    const auto base = of("Prompt", {a, b});
    EXPECT_EQ(base.size(), RuvoHarnessAdapter::PromptVersion::length);
    EXPECT_EQ(base.find_first_not_of("0123456789abcdef"), std::string::npos);

    EXPECT_EQ(of("Prompt", {b, a}), base);
    EXPECT_EQ(of("Prompt", {tool("alpha", "First.", R"({"required":["x"],"type":"object"})"), b}), base);

    // The entry that moves text keeps the joined characters equal: "alph" + "aFirst." reads the
    // same as "alpha" + "First.". It differs from the base only if the hashed bytes mark where the
    // name ends.
    const std::vector<std::pair<std::string, std::string>> changes = {
        {"prompt", of("Prompt!", {a, b})},
        {"renamed", of("Prompt", {tool("alpha2", "First.", R"({"type":"object","required":["x"]})"), b})},
        {"description", of("Prompt", {tool("alpha", "First!", R"({"type":"object","required":["x"]})"), b})},
        {"schema", of("Prompt", {tool("alpha", "First.", R"({"type":"object","required":["y"]})"), b})},
        {"name text moved into the description",
         of("Prompt", {tool("alph", "aFirst.", R"({"type":"object","required":["x"]})"), b})},
        {"tool dropped", of("Prompt", {a})},
    };
    for (const auto& [name, version] : changes) {
        EXPECT_NE(version, base) << name;
    }
}

} // namespace
