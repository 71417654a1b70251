#pragma once

#include <CapabilityFront/Cleanup/CleanupTreeCleanResult.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeLevel.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeMoveResult.hpp>
#include <CapabilityFront/Cleanup/CleanupTreePort.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeScan.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityFailure.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityJSON.hpp>
#include <AgentAbilitiesCore/Catalog/CleanupTreeView.hpp>
#include <AgentAbilitiesCore/Outputs/CleanupToolOutput.hpp>
#include <AgentAbilitiesCore/Outputs/SizeText.hpp>
#include <AgentAbilitiesCore/ResultSchema/Run.hpp>

#include <Platform/Foundation/JSONEncoder.hpp>
#include <Platform/Foundation/JSONReader.hpp>

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

// Steps the cleanup handlers share: the output maker, the view lookup and the finishing of a port failure.
namespace CapabilityFront {

/// The result types a cleanup handler answers with.
template <typename T>
concept CleanupToolResult = std::same_as<T, AgentAbilitiesCore::CapabilityJSON> || std::same_as<T, CleanupTreeScan> ||
    std::same_as<T, CleanupTreeLevel> || std::same_as<T, CleanupTreeCleanResult> ||
    std::same_as<T, CleanupTreeMoveResult> || std::same_as<T, AgentAbilitiesCore::ResultSchemaV2::Run>;

/// The output whose result is `result` as JSON (sorted keys, ISO 8601 dates, read back); none when the result
/// cannot be written or read back.
template <CleanupToolResult T>
[[nodiscard]] std::optional<AgentAbilitiesCore::CleanupToolOutput>
makeCleanupToolOutput(const T& result, std::string summary, std::optional<std::string> outline = std::nullopt,
                      std::optional<AgentAbilitiesCore::CapabilityJSON> structured = std::nullopt) {
    using namespace Platform::Foundation;
    try {
        const JSONEncoder encoder({.sortedKeys = true, .dateCodingStrategy = DateCodingStrategy::iso8601});
        auto json = JSONReader::read(encoder.encode(result));
        return AgentAbilitiesCore::CleanupToolOutput{std::move(json), std::move(summary), std::move(outline),
                                                     std::move(structured)};
    } catch (...) {
        return std::nullopt;
    }
}

/// The view a "view" argument names exactly, letter case included.
[[nodiscard]] std::optional<AgentAbilitiesCore::CleanupTreeView> cleanupViewNamed(std::string_view name);

/// A port failure as the chat answers it: invalid input keeps its reason and names its field, a plain
/// "scan not found" lists the scans the host keeps, failures with data and cancellation pass unchanged, anything
/// else is answered as data with nothing added. Blocks only to read the stored scans.
[[nodiscard]] AgentAbilitiesCore::CapabilityFailure chatFinished(const AgentAbilitiesCore::CapabilityFailure& failure,
                                                                 CleanupTreePort& port,
                                                                 const AgentAbilitiesCore::SizeFormat& sizes);

} // namespace CapabilityFront
