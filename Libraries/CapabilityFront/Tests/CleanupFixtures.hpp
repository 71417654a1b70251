#pragma once

#include "CleanupTreeAliases.hpp"

#include <CapabilityFront/Cleanup/CleanupRowData.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeNode.hpp>

#include <AgentAbilitiesCore/Outputs/SizeText.hpp>
#include <Platform/Foundation/JSONEncoder.hpp>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Small trees and the encoder the cleanup handlers use.
namespace CleanupFixtures {

using CapabilityFront::CleanupTreeNode;
using Mark = CleanupTreeNode::Mark;
using Level = CleanupTreeNode::Level;

/// Sizes as plain byte counts, so the expected texts read without a unit table.
inline const AgentAbilitiesCore::SizeFormat sizes{[](std::int64_t bytes) { return std::to_string(bytes) + " B"; }};

/// Row data that carries only its key.
inline CapabilityFront::CleanupRowData keyed(std::string key) {
    CapabilityFront::CleanupRowData data;
    data.key = std::move(key);
    return data;
}

/// A leaf row.
inline CleanupTreeNode row(std::string id, std::int64_t size, Mark mark = Mark::deselected,
                           std::optional<std::string> iconKey = std::nullopt) {
    CleanupTreeNode node;
    node.id = id;
    node.title = "Row " + id;
    node.level = Level::row;
    node.mark = mark;
    node.size = size;
    node.selectedSize = mark == Mark::selected ? size : 0;
    node.itemCount = 1;
    node.iconKey = std::move(iconKey);
    return node;
}

/// A node over `children`, its sizes and mark rolled up from them.
inline CleanupTreeNode parent(std::string id, std::string title, Level level, std::vector<CleanupTreeNode> children,
                              std::optional<std::string> iconKey = std::nullopt) {
    CleanupTreeNode node;
    node.id = std::move(id);
    node.title = std::move(title);
    node.level = level;
    for (const auto& child : children) {
        node.size += child.size;
        node.selectedSize += child.selectedSize;
        node.itemCount += child.itemCount;
    }
    node.mark = node.selectedSize == 0           ? Mark::deselected
                : node.selectedSize == node.size ? Mark::selected
                                                 : Mark::mixed;
    node.hasChildren = !children.empty();
    node.children = std::move(children);
    node.iconKey = std::move(iconKey);
    return node;
}

/// Sorted keys and ISO 8601 dates, as the handlers encode.
inline Platform::Foundation::JSONEncoder handlerEncoder(bool pretty = false) {
    using namespace Platform::Foundation;
    return JSONEncoder(
        {.prettyPrinted = pretty, .sortedKeys = true, .dateCodingStrategy = DateCodingStrategy::iso8601});
}

inline std::string golden(const std::string& name) {
    std::ifstream file(std::string(RUVO_TEST_DIR) + "/Golden/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

/// The golden text, written anew first when RUVO_WRITE_GOLDEN is set.
inline std::string golden(const std::string& name, const std::string& actual) {
    if (std::getenv("RUVO_WRITE_GOLDEN") != nullptr) {
        std::ofstream(std::string(RUVO_TEST_DIR) + "/Golden/" + name, std::ios::binary) << actual;
    }
    return golden(name);
}

} // namespace CleanupFixtures
