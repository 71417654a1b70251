/*
 * Calls the search tool on a catalogue of six tools and decodes the JSON it answers with. A query
 * that starts with "select:" picks tools by exact name, while any other query is a keyword search
 * that leaves out pinned tools and obeys a limit. The catalogue helper checks the shape of each
 * answer before decoding it, so the tests themselves compare only the message and the names.
 * Splitting a query into terms and rejecting bad arguments are tested directly.
 */
#include "ToolTestSupport.hpp"

#include <RuvoHarness/Tools/ToolArgumentError.hpp>
#include <RuvoHarness/Tools/ToolSearchTool.hpp>

#include <gtest/gtest.h>

namespace RuvoHarness {
namespace {

using namespace Testing;

class CatalogTool final : public BaseTool {
public:
    CatalogTool(std::string name, std::string description)
        : name_(std::move(name)), description_(std::move(description)) {}
    std::string name() const override { return name_; }
    std::string description() const override { return description_; }
    JSONValue inputSchema() const override { return JSONValue::Object{{"type", "object"}}; }
    ToolOutcome execute(const JSONValue::Object&, const ToolExecutionContext&) const override {
        return ToolOutcome::success("", std::nullopt);
    }

private:
    std::string name_;
    std::string description_;
};

struct Catalog {
    ContextParts parts;

    // Without the config no tool counts as pinned, so a keyword search may also return Read.
    explicit Catalog(bool withDeferredConfig = true) {
        auto registry = std::make_shared<ToolRegistry>();
        for (const auto& [name, description] : std::vector<std::pair<std::string, std::string>>{
                 {"Read", "Reads files"},
                 {"Grep", "Searches file contents"},
                 {"mcp__files_list", "Lists files of a share"},
                 {"mcp__files_copy", "Copies files"},
                 {"mcp__mail_send", "Sends mail"},
                 {"ToolSearch", "Loads deferred tools"},
             }) {
            registry->registerTool(std::make_shared<CatalogTool>(name, description));
        }
        parts.registry = registry;
        if (withDeferredConfig) {
            parts.deferredToolsConfig =
                std::make_shared<const DeferredToolsConfig>(*DeferredToolsConfig::resolve("auto", std::nullopt));
        }
    }

    ToolSearchTool::SearchResult search(const JSONValue::Object& arguments) const {
        const auto outcome = ToolSearchTool().execute(arguments, parts.context());
        EXPECT_EQ(outcome.status, ToolOutcome::Status::success());
        EXPECT_EQ(outcome.blocks.size(), 1u);
        const auto* json = outcome.blocks.at(0).ifJSON();
        EXPECT_NE(json, nullptr);
        // The raw object is measured before decoding, so a member beyond the message and the tool
        // list is noticed here.
        EXPECT_EQ(json->size(), 2u);
        return JSONValue(*json).decoded<ToolSearchTool::SearchResult>();
    }
};

TEST(ToolSearchToolTests, SelectFormLoadsNamedToolsInTheirOrder) {
    const Catalog catalog;
    using Result = ToolSearchTool::SearchResult;
    // The limit of 1 has no effect on the select form: both named tools come back, in the order
    // asked for.
    EXPECT_EQ(catalog.search({{"query", "select:Read,Grep"}, {"max_results", 1}}),
              Result("Found 2 tools.", {"Read", "Grep"}));
    EXPECT_EQ(catalog.search({{"query", "select: Read , Grep"}}), Result("Found 2 tools.", {"Read", "Grep"}));
    // An unknown name is skipped, but a repeated one is returned and counted again, hence 2.
    EXPECT_EQ(catalog.search({{"query", "select:Grep,Nope,Grep"}}), Result("Found 2 tools.", {"Grep", "Grep"}));
    EXPECT_EQ(catalog.search({{"query", "select:mcp__mail_send"}}), Result("Found 1 tools.", {"mcp__mail_send"}));
    EXPECT_EQ(catalog.search({{"query", "select:"}}), Result("No tools were found for the request.", {}));
}

TEST(ToolSearchToolTests, KeywordFormDropsPinnedToolsBeforeTheLimit) {
    // The order of filter and limit shows in the first check. "FILE" matches Grep, Read and the
    // two mcp__files tools, in that order. Cutting to 2 first would leave only the pinned Grep and
    // Read, and dropping those would leave nothing.
    const Catalog catalog;
    using Result = ToolSearchTool::SearchResult;
    // "Read" and "Grep" are pinned and match "file"; the three shares' tools stay.
    EXPECT_EQ(catalog.search({{"query", "FILE"}, {"max_results", 2.0}}),
              Result("Found 2 tools.", {"mcp__files_copy", "mcp__files_list"}));
    EXPECT_EQ(catalog.search({{"query", "file mail"}}).tools,
              (std::vector<std::string>{"mcp__files_copy", "mcp__files_list", "mcp__mail_send"}));
    // The select prefix is case-sensitive, so this is a keyword search for the literal term
    // "Select:Read", which matches no tool.
    EXPECT_EQ(catalog.search({{"query", "Select:Read"}}), Result("No tools were found for the request.", {}));
    // Only Read matches "reads". It is pinned and so dropped here, whereas the next line finds it
    // in a catalogue without the config.
    EXPECT_EQ(catalog.search({{"query", "reads"}}), Result("No tools were found for the request.", {}));
    EXPECT_EQ(Catalog(false).search({{"query", "reads"}}), Result("Found 1 tools.", {"Read"}));

    // Three tools remain for "s" once the pinned ones and the search tool itself are left out. The
    // fraction 2.5 and the string "3" are not accepted as limits, so the default applies and the
    // three come back. Zero and negative limits give none, and 1 cuts the list to one.
    const std::pair<JSONValue, std::size_t> limits[] = {{2.5, 3}, {"3", 3}, {0, 0}, {-4, 0}, {1, 1}};
    for (const auto& [limit, count] : limits) {
        EXPECT_EQ(catalog.search({{"query", "s"}, {"max_results", limit}}).tools.size(), count);
    }
}

TEST(ToolSearchToolTests, TermsSplitAtCommasAndSpacesButNotLineBreaks) {
    using Terms = std::vector<std::string>;
    // The no-break space (U+00A0) and the ideographic space (U+3000) separate terms just as an
    // ordinary space or a tab does.
    EXPECT_EQ(ToolSearchTool::terms("a, b\tc\u00A0d\u3000e"), (Terms{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(ToolSearchTool::terms("two\nwords"), (Terms{"two\nwords"}));
    // Empty pieces between separators are dropped, so a query of separators alone has no terms.
    EXPECT_EQ(ToolSearchTool::terms(" ,, "), Terms{});
    EXPECT_EQ(ToolSearchTool::terms("Select:Read"), (Terms{"Select:Read"}));
}

TEST(ToolSearchToolTests, QueryIsRequired) {
    const Catalog catalog;
    EXPECT_THROW((void)ToolSearchTool().execute({}, catalog.parts.context()), ToolArgumentError);
    // A number is not turned into text: a query of the wrong type is refused like a missing one.
    EXPECT_THROW((void)ToolSearchTool().execute({{"query", 1}}, catalog.parts.context()), ToolArgumentError);
    const ToolSearchTool tool;
    EXPECT_TRUE(tool.isReadOnly({}));
    const JSONValue schema = tool.inputSchema();
    // The wording tells callers about the default of 5 and that select ignores the limit, so it
    // has to change together with that behaviour.
    EXPECT_EQ(schema.ifObject()->at("properties").ifObject()->at("max_results").ifObject()->at("description"),
              JSONValue("Maximum number of results to return (default: 5). Applies to keyword search only; select: "
                        "always returns all matched names."));
}

} // namespace
} // namespace RuvoHarness
