/*
 * Times how long a DescribeFoldersHandler takes to turn ten finished rows into an answer. One
 * function makes the rows in memory, and the benchmark hands them straight to answer(), so no
 * folder index is read on the way. Handler and rows are built once before the timed loop and are
 * reused by each iteration.
 */
#include <CapabilityFront/Folders/DescribeFoldersHandler.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;
using namespace FolderInsightServiceAPI;
using Row = DescribeFoldersHandler::Row;

/// Ten described folders, each with ten listed children, two largest parts and a related tool.
std::vector<Row> tenDescribedRows() {
    std::vector<Row> rows;
    for (int folder = 0; folder < 10; ++folder) {
        std::vector<ChildFolder> children;
        for (int child = 0; child < 10; ++child) {
            // Child ids step by 100 per folder, so folder 3 gets f_300 to f_309 and no two folders
            // share a child id.
            children.emplace_back("f_" + std::to_string(100 * folder + child), "Child (" + std::to_string(child) + ")",
                                  1'000'000 * (child + 1), 40, std::string("Parent"));
        }
        rows.push_back({Row::Described{
            folder,
            FolderDescription(
                "f_" + std::to_string(folder), "Folder_" + std::to_string(folder), std::string("a project folder"),
                2'534'000'000, 25'340, 90'000'000, {ActivityWindow({0, 6}, 12, 10, 2, 4096)},
                QuietClaim::expected("about 2 weeks"), Confidence::fairlySure, Owner::app("com.example.app"),
                {RelatedTool(RelatedTool::Target::tool("scan_junk"), "build caches")},
                FileTypeCounts(100, 20, 5, 0, 0, 40, 1, 0, 0, 9), std::nullopt, std::string("mostly code"),
                std::nullopt, std::nullopt, std::string("files from 2021 to March 2024"), 10,
                {FolderPart("f_90", "build", 900'000'000, std::string("Folder")),
                 FolderPart("f_91", ".git", 300'000'000, std::nullopt)},
                FolderChildren(std::move(children), 3, 12'000'000, 7, 3'000'000)),
            std::string("Example App")}});
    }
    return rows;
}

void describeFoldersRendering(benchmark::State& state) {
    // The index pointer is null, so this handler can serve only calls that bring their own rows,
    // as answer(rows) does.
    const DescribeFoldersHandler handler(
        std::shared_ptr<const FolderIndexReading>{}, [](const std::string&) { return std::optional<std::string>(); },
        AgentAbilitiesCore::CleanupToolNames::bare, AgentAbilitiesCore::SparrowickCapabilityCatalog::v1(), true,
        AgentAbilitiesCore::ToolHost::rSkill, std::nullopt, [] { return Platform::Foundation::Date::now(); });
    const auto rows = tenDescribedRows();
    for (auto _ : state) {
        // DoNotOptimize keeps the unused answer from being dropped as dead code.
        benchmark::DoNotOptimize(handler.answer(rows));
    }
}
BENCHMARK(describeFoldersRendering)->Unit(benchmark::kMicrosecond);

} // namespace
