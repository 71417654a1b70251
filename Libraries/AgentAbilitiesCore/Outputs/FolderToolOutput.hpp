#pragma once

#include <AgentAbilitiesCore/ResultSchema/AppFootprint.hpp>
#include <AgentAbilitiesCore/ResultSchema/DormantSpace.hpp>
#include <AgentAbilitiesCore/ResultSchema/FolderCard.hpp>
#include <AgentAbilitiesCore/ResultSchema/Folders.hpp>
#include <AgentAbilitiesCore/ResultSchema/Profile.hpp>
#include <AgentAbilitiesCore/ResultSchema/RecentChanges.hpp>

#include <Platform/Foundation/FieldTable.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace AgentAbilitiesCore {

/// The text for the model of an output that may carry a table for the user: `text` alone without a display;
/// otherwise `text`, "<display>", the display and "</display>" joined by line feeds, nothing trimmed, even for an
/// empty display.
[[nodiscard]] std::string leadText(std::string_view text, const std::optional<std::string>& display);

/// The answer of a folder tool: its sentences for the model, its result document and an optional Markdown table
/// for the user. An absent display writes no key; null reads as absent.
template <ResultSchemaV2::Root Document> struct FolderToolOutput {
    std::string text{};
    Document structured{};
    std::optional<std::string> display{};

    [[nodiscard]] std::string leadText() const { return AgentAbilitiesCore::leadText(text, display); }

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("text", &FolderToolOutput::text),
                                               field("structured", &FolderToolOutput::structured),
                                               field("display", &FolderToolOutput::display).omittedWhenAbsent());
    }();
    template <std::same_as<FolderToolOutput> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

/// `describe_folders`.
using FoldersToolOutput = FolderToolOutput<ResultSchemaV2::Folders>;
/// `get_mac_profile`.
using ProfileToolOutput = FolderToolOutput<ResultSchemaV2::Profile>;
/// `find_dormant_space`.
using DormantSpaceToolOutput = FolderToolOutput<ResultSchemaV2::DormantSpace>;
/// `get_recent_changes`.
using RecentChangesToolOutput = FolderToolOutput<ResultSchemaV2::RecentChanges>;
/// `get_app_footprint`.
using AppFootprintToolOutput = FolderToolOutput<ResultSchemaV2::AppFootprint>;

/// The answer of `show_folder_card`: no table, so its text is its lead text; a "display" key is ignored.
struct FolderCardToolOutput {
    std::string text{};
    ResultSchemaV2::FolderCard structured{};

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("text", &FolderCardToolOutput::text),
                                               field("structured", &FolderCardToolOutput::structured));
    }();
    template <std::same_as<FolderCardToolOutput> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace AgentAbilitiesCore

template <typename Document>
struct std::hash<AgentAbilitiesCore::FolderToolOutput<Document>>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::FolderToolOutput<Document>> {};
template <>
struct std::hash<AgentAbilitiesCore::FolderCardToolOutput>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::FolderCardToolOutput> {};
