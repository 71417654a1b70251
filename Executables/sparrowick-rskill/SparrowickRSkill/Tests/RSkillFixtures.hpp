/*
 * Short builders for the result documents that tests feed to the code under test. Each fills the
 * few fields a test cares about and leaves the others at the schema's defaults; structured then
 * turns a finished document into the JSON value a worker's answer would carry, and json does the
 * same from literal text. The functions are inline because several test files may include this
 * header in one program.
 */
#pragma once

#include <AgentAbilitiesCore/ResultSchema/Failure.hpp>
#include <AgentAbilitiesCore/ResultSchema/Level.hpp>
#include <AgentAbilitiesCore/ResultSchema/Performance.hpp>
#include <AgentAbilitiesCore/ResultSchema/ResultSchemaV2.hpp>
#include <AgentAbilitiesCore/ResultSchema/Scan.hpp>

#include <RSkillContractCore/JSONValue.hpp>

#include <optional>
#include <string>
#include <vector>

namespace SparrowickRSkillTesting {

namespace Schema = AgentAbilitiesCore::ResultSchemaV2;
using RSkillContractCore::JSONValue;

inline JSONValue json(std::string_view text) {
    return RSkillContractCore::decodeJSONValue(text);
}

// The encoded value is dereferenced unchecked, so the document must be one that can be encoded,
// with no NaN among its numbers for instance.
template <typename Document> JSONValue structured(const Document& document) {
    return *Schema::json(document);
}

inline Schema::TreeNode node(std::string id, std::string title, std::int64_t size,
                             std::optional<std::vector<Schema::TreeNode>> children = std::nullopt) {
    Schema::TreeNode result;
    result.nodeID = std::move(id);
    result.title = std::move(title);
    result.sizeBytes = size;
    // An empty list still counts as having children; only leaving the argument out makes a leaf.
    // The size is taken as given and not summed from the children.
    result.hasChildren = children.has_value();
    result.children = std::move(children);
    return result;
}

inline Schema::ConfirmationRow row(std::string title, std::ptrdiff_t indent,
                                   Schema::Selection selection = Schema::Selection::selected) {
    Schema::ConfirmationRow result;
    // The title doubles as the id, so rows of one block need different titles to be told apart. It
    // has to be copied here before the next line moves it away.
    result.nodeID = title;
    result.title = std::move(title);
    result.indent = indent;
    result.selection = selection;
    return result;
}

inline Schema::ConfirmationBlock block(std::string scanID, std::string version, std::int64_t total,
                                       std::vector<Schema::ConfirmationRow> rows) {
    Schema::ConfirmationBlock result;
    result.scanID = std::move(scanID);
    result.selectionVersion = std::move(version);
    // The total is not worked out from the rows, so a test may pass any number, such as 1 for two
    // rows.
    result.totalSelectedBytes = total;
    result.rows = std::move(rows);
    return result;
}

// Without the last two arguments the scan has neither a confirmation block nor a step; a test that
// needs a stepped scan passes std::nullopt for the block to reach the step.
inline Schema::Scan scan(std::string scanID, std::vector<Schema::TreeNode> categories,
                         std::optional<Schema::ConfirmationBlock> confirmation = std::nullopt,
                         std::optional<Schema::Scan::Step> step = std::nullopt) {
    Schema::Scan result;
    result.scanID = std::move(scanID);
    result.categories = std::move(categories);
    result.confirmation = std::move(confirmation);
    result.step = std::move(step);
    return result;
}

// The scan id should be that of the scan the level belongs to; nothing here ties the two together,
// nor the id inside the confirmation block.
inline Schema::Level level(std::string scanID, Schema::TreeNode shown,
                           std::optional<Schema::ConfirmationBlock> confirmation = std::nullopt) {
    Schema::Level result;
    result.scanID = std::move(scanID);
    result.node = std::move(shown);
    result.confirmation = std::move(confirmation);
    return result;
}

inline Schema::Performance::Item item(std::string id, std::string name,
                                      std::optional<std::string> identifier = std::nullopt) {
    Schema::Performance::Item result;
    result.id = std::move(id);
    result.name = std::move(name);
    result.identifier = std::move(identifier);
    return result;
}

inline Schema::Performance performance(std::vector<Schema::Performance::Item> login,
                                       std::vector<Schema::Performance::Item> background) {
    Schema::Performance result;
    // The list id is the same in every document built here, so a test that refers to the list
    // names "list-1", and two lists cannot be told apart by it.
    result.listID = "list-1";
    result.loginItems = std::move(login);
    result.backgroundItems = std::move(background);
    return result;
}

} // namespace SparrowickRSkillTesting
