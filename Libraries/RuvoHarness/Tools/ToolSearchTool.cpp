/*
 * Answers a tool search query with a JSON summary and a list of tool names. The query is cut into
 * terms and goes one of two ways through the context's registry: the select form looks up exact
 * names by their schemas, and anything else runs a keyword search that is filtered and cut to a
 * limit. Both ways end in the same SearchResult, and finding nothing is still a success with an
 * empty list.
 */
#include <RuvoHarness/Tools/ToolSearchTool.hpp>

#include <RuvoHarness/Engine/DeferredToolsConfig.hpp>
#include <RuvoHarness/Tools/InternalToolName.hpp>
#include <RuvoHarness/Tools/ToolArguments.hpp>
#include <RuvoHarness/Tools/ToolExecutionContext.hpp>
#include <RuvoHarness/Tools/ToolProviding.hpp>

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>

namespace RuvoHarness {

namespace {

// Matched with its case and only at the very start of the query, so "Select:read" is searched as a
// keyword.
constexpr std::string_view selectPrefix = "select:";

} // namespace

// The field result is declared before tools, so the names are counted before they are moved away;
// swapping the two fields would count a moved-from vector.
ToolSearchTool::SearchResult::SearchResult(std::vector<std::string> names)
    : result(names.empty() ? "No tools were found for the request."
                           : "Found " + std::to_string(names.size()) + " tools."),
      tools(std::move(names)) {}

void ToolSearchTool::SearchResult::encode(Platform::Foundation::Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("result", result);
    container.encode("tools", tools);
}

ToolSearchTool::SearchResult ToolSearchTool::SearchResult::decode(const Platform::Foundation::Decoder& decoder) {
    const auto container = decoder.container();
    auto result = container.decode<std::string>("result");
    // The two-argument constructor keeps the summary as it was stored instead of writing a new one
    // from the count.
    return SearchResult(std::move(result), container.decode<std::vector<std::string>>("tools"));
}

std::string ToolSearchTool::name() const {
    return std::string(InternalToolName::toolSearch);
}

std::string ToolSearchTool::description() const {
    return "Load schemas for deferred tools so they can be called. Deferred tools are listed by name in a "
           "system-reminder; their schemas are not loaded until you request them here. Query forms: "
           "\"select:<name>[,<name>...]\" loads those exact tools by name; any other text is a case-insensitive "
           "keyword search over deferred tool names and descriptions. Returns a JSON object with a human-readable "
           "\"result\" summary and a \"tools\" array of the matched tool names.";
}

// The default quoted to the model comes from the same constant that execute falls back on, so the
// two cannot drift apart.
JSONValue ToolSearchTool::inputSchema() const {
    return JSONValue::Object{
        {"type", "object"},
        {"required", JSONValue::Array{"query"}},
        {"properties",
         JSONValue::Object{
             {"query", JSONValue::Object{{"type", "string"},
                                         {"description", "Either \"select:<name>[,<name>...]\" to load exact tools, "
                                                         "or keywords to search deferred tools."}}},
             {"max_results",
              JSONValue::Object{{"type", "integer"},
                                {"description", "Maximum number of results to return (default: " +
                                                    std::to_string(defaultToolSearchLimit) +
                                                    "). Applies to keyword search only; select: always returns all "
                                                    "matched names."}}},
         }},
    };
}

std::vector<std::string> ToolSearchTool::terms(std::string_view text) {
    std::vector<std::string> result;
    std::size_t pieceStart = 0;
    // decodeScalar moves offset past the scalar it reads, so a separator of several bytes is
    // skipped whole. For "a, b" the comma at 1 closes "a", the space at 2 finds an empty piece,
    // and "b" is added after the loop.
    for (std::size_t offset = 0; offset < text.size();) {
        const std::size_t start = offset;
        const char32_t scalar = Platform::Foundation::Unicode::detail::decodeScalar(text, offset);
        if (scalar == ',' || Platform::Foundation::Unicode::isWhitespace(scalar)) {
            if (start > pieceStart) {
                result.emplace_back(text.substr(pieceStart, start - pieceStart));
            }
            pieceStart = offset;
        }
    }
    if (text.size() > pieceStart) {
        result.emplace_back(text.substr(pieceStart));
    }
    return result;
}

ToolOutcome ToolSearchTool::execute(const JSONValue::Object& arguments, const ToolExecutionContext& context) const {
    const std::string query = requireString(arguments, "query");
    // A negative limit gives nothing, as 0 does.
    const std::int64_t limit =
        std::max<std::int64_t>(0, optionalInt(arguments, "max_results").value_or(defaultToolSearchLimit));

    std::vector<std::string> names;
    if (query.starts_with(selectPrefix)) {
        // Unknown names yield no schema, so reading the names back from the schemas leaves only
        // registered tools. Neither the limit nor the pinned filter applies on this path.
        for (const auto& schema :
             context.toolRegistry().apiSchemas(terms(std::string_view(query).substr(selectPrefix.size())))) {
            const auto* object = schema.ifObject();
            const auto name = object ? object->find("name") : JSONValue::Object::const_iterator{};
            if (object && name != object->end() && name->second.ifString()) {
                names.push_back(*name->second.ifString());
            }
        }
    } else {
        names = context.toolRegistry().search(terms(query));
        if (const auto* config = context.deferredToolsConfig()) {
            // Pinned tools go before the cut so that they use up no places: 7 matches with 2
            // pinned still fill a limit of 5.
            std::erase_if(names, [&](const std::string& name) { return config->isPinned(name); });
        }
        if (static_cast<std::int64_t>(names.size()) > limit) {
            names.resize(static_cast<std::size_t>(limit));
        }
    }
    const JSONValue json = JSONValue::encoding(SearchResult(std::move(names)));
    return ToolOutcome::success({ToolResult::json(*json.ifObject())}, std::nullopt);
}

} // namespace RuvoHarness
