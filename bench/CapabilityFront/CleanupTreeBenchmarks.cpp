#include <CapabilityFront/Cleanup/CleanupSelectionVersion.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeScan.hpp>
#include <CapabilityFront/Cleanup/ResultSchemaMapper.hpp>

#include <Platform/Foundation/JSONEncoder.hpp>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <sodium.h>

#include <algorithm>
#include <vector>

#include <string>

namespace {

using namespace CapabilityFront;
using Mark = CleanupTreeNode::Mark;

/// 16 category nodes sharing 5,000 rows, every third one ticked.
CleanupTreeScan largeCleanupScan() {
    CleanupTreeScan scan;
    scan.scanID = "bench-scan";
    scan.scannedAt = Platform::Foundation::Date::fromTimeIntervalSince1970(1'767'225'600);
    for (int category = 0; category < 16; ++category) {
        CleanupTreeNode node;
        node.id = "category-" + std::to_string(category);
        node.title = "Category " + std::to_string(category);
        node.level = CleanupTreeNode::Level::category;
        scan.categories.push_back(std::move(node));
    }
    for (int index = 0; index < 5000; ++index) {
        CleanupTreeNode row;
        row.id = "row-" + std::to_string(index);
        row.title = "Cache folder of app " + std::to_string(index);
        row.summary = "Files the app rebuilds";
        row.mark = index % 3 == 0 ? Mark::selected : Mark::deselected;
        row.size = 1'000'000 + index;
        row.selectedSize = row.mark == Mark::selected ? row.size : 0;
        row.itemCount = 12;
        row.iconKey = "user_cache_files";
        auto& parent = scan.categories[static_cast<std::size_t>(index % 16)];
        parent.size += row.size;
        parent.selectedSize += row.selectedSize;
        parent.itemCount += row.itemCount;
        parent.hasChildren = true;
        parent.children.push_back(std::move(row));
    }
    return scan;
}

void encodeCleanupScan(benchmark::State& state) {
    const auto scan = largeCleanupScan();
    const Platform::Foundation::JSONEncoder encoder(
        {.sortedKeys = true, .dateCodingStrategy = Platform::Foundation::DateCodingStrategy::iso8601});
    for (auto _ : state) {
        benchmark::DoNotOptimize(encoder.encode(scan));
    }
}
BENCHMARK(encodeCleanupScan)->Unit(benchmark::kMillisecond);

nlohmann::json nodeJSON(const CleanupTreeNode& node) {
    nlohmann::json object{{"node_id", node.id},
                          {"title", node.title},
                          {"level", Platform::Foundation::rawValue(node.level)},
                          {"selection", Platform::Foundation::rawValue(node.mark)},
                          {"size_bytes", node.size},
                          {"selected_size_bytes", node.selectedSize},
                          {"item_count", node.itemCount},
                          {"can_be_selected", node.canBeSelected},
                          {"has_children", node.hasChildren}};
    if (node.summary) {
        object["description"] = *node.summary;
    }
    auto children = nlohmann::json::array();
    for (const auto& child : node.children) {
        children.push_back(nodeJSON(child));
    }
    object["children"] = std::move(children);
    return object;
}

/// The same text built with nlohmann's sorted objects.
void nlohmannEncodeCleanupScan(benchmark::State& state) {
    const auto scan = largeCleanupScan();
    for (auto _ : state) {
        nlohmann::json root{{"kind", "cleanup_tree_scan"},
                            {"scan_id", scan.scanID},
                            {"scanned_at", "2026-01-01T00:00:00Z"},
                            {"total_size_bytes", scan.totalSize()},
                            {"selected_size_bytes", scan.selectedSize()}};
        auto categories = nlohmann::json::array();
        for (const auto& node : scan.categories) {
            categories.push_back(nodeJSON(node));
        }
        root["categories"] = std::move(categories);
        benchmark::DoNotOptimize(root.dump());
    }
}
BENCHMARK(nlohmannEncodeCleanupScan)->Unit(benchmark::kMillisecond);

/// Every node of the scan as a result-document node, then the confirmation block of its 5,000 ticked rows.
void mapTicked5kRows(benchmark::State& state) {
    auto scan = largeCleanupScan();
    for (auto& category : scan.categories) {
        category.mark = Mark::selected;
        for (auto& row : category.children) {
            row.mark = Mark::selected;
            row.selectedSize = row.size;
        }
    }
    for (auto _ : state) {
        std::vector<AgentAbilitiesCore::ResultSchemaV2::TreeNode> nodes;
        nodes.reserve(scan.categories.size());
        for (const auto& category : scan.categories) {
            nodes.push_back(ResultSchemaMapper::treeNode(category));
        }
        benchmark::DoNotOptimize(nodes);
        benchmark::DoNotOptimize(ResultSchemaMapper::confirmation(scan, "0011223344556677", {}, std::nullopt));
    }
}
BENCHMARK(mapTicked5kRows)->Unit(benchmark::kMillisecond);

/// 100,000 ticked leaves in scrambled order.
std::vector<std::string> tickedLeaves() {
    std::vector<std::string> leaves;
    leaves.reserve(100'000);
    for (int index = 0; index < 100'000; ++index) {
        leaves.push_back("leaf/" + std::to_string((index * 7919) % 100'000));
    }
    return leaves;
}

void selectionVersionOf100kLeaves(benchmark::State& state) {
    const auto leaves = tickedLeaves();
    for (auto _ : state) {
        benchmark::DoNotOptimize(CleanupSelectionVersion::make("bench-scan", leaves));
    }
}
BENCHMARK(selectionVersionOf100kLeaves)->Unit(benchmark::kMillisecond);

/// The same digest over byte-sorted leaves with libsodium's SHA-256, without the NFC step.
void sodiumVersionOf100kLeaves(benchmark::State& state) {
    const auto leaves = tickedLeaves();
    for (auto _ : state) {
        std::vector<const std::string*> sorted;
        sorted.reserve(leaves.size());
        for (const auto& leaf : leaves) {
            sorted.push_back(&leaf);
        }
        std::ranges::sort(sorted, [](const std::string* a, const std::string* b) { return *a < *b; });
        crypto_hash_sha256_state sha;
        crypto_hash_sha256_init(&sha);
        crypto_hash_sha256_update(&sha, reinterpret_cast<const unsigned char*>("bench-scan"), 10);
        for (const auto* leaf : sorted) {
            const unsigned char separator = 0;
            crypto_hash_sha256_update(&sha, &separator, 1);
            crypto_hash_sha256_update(&sha, reinterpret_cast<const unsigned char*>(leaf->data()), leaf->size());
        }
        unsigned char digest[crypto_hash_sha256_BYTES];
        crypto_hash_sha256_final(&sha, digest);
        benchmark::DoNotOptimize(digest);
    }
}
BENCHMARK(sodiumVersionOf100kLeaves)->Unit(benchmark::kMillisecond);

} // namespace
