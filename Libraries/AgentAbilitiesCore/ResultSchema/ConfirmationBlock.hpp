#pragma once

#include <AgentAbilitiesCore/ResultSchema/Vocabularies.hpp>

#include <Platform/Foundation/FieldTable.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace AgentAbilitiesCore::ResultSchemaV2 {

/// One row of the selected part of the tree: a category (indent 0) or a child of it (indent 1).
struct ConfirmationRow {
    std::string nodeID{};
    std::string title{};
    std::ptrdiff_t indent = 0;
    /// "selected" or "mixed".
    Selection selection = Selection::selected;
    std::int64_t sizeBytes = 0;
    std::int64_t selectedSizeBytes = 0;
    bool canBeSelected = false;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(
            field("node_id", &ConfirmationRow::nodeID), field("title", &ConfirmationRow::title),
            field("indent", &ConfirmationRow::indent), field("selection", &ConfirmationRow::selection),
            field("size_bytes", &ConfirmationRow::sizeBytes),
            field("selected_size_bytes", &ConfirmationRow::selectedSizeBytes),
            field("can_be_selected", &ConfirmationRow::canBeSelected));
    }();
    template <std::same_as<ConfirmationRow> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

/// The junk groups and named applications a clean-up is limited to.
struct ConfirmationFilter {
    /// Group keys of the clean-up filter vocabulary.
    std::vector<std::string> groups{};
    /// Applications named by the caller whose items the clean-up covers; empty when the selection is not of such
    /// items alone.
    std::vector<std::string> apps{};

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("groups", &ConfirmationFilter::groups),
                                               field("apps", &ConfirmationFilter::apps));
    }();
    template <std::same_as<ConfirmationFilter> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

/// An application a step would uninstall.
struct UninstalledApp {
    std::string name{};
    std::optional<std::string> version{};

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("name", &UninstalledApp::name),
                                               field("version", &UninstalledApp::version).omittedWhenAbsent());
    }();
    template <std::same_as<UninstalledApp> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

/// An application a step would update.
struct UpdatedApp {
    std::string name{};
    std::optional<std::string> version{};
    std::optional<std::string> updateVersion{};

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("name", &UpdatedApp::name),
                                               field("version", &UpdatedApp::version).omittedWhenAbsent(),
                                               field("update_version", &UpdatedApp::updateVersion).omittedWhenAbsent());
    }();
    template <std::same_as<UpdatedApp> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

/// What a clean-up of the current selection would do, with the scan and selection version it must be given back.
struct ConfirmationBlock {
    std::string scanID{};
    /// A clean-up of this scan passes it back as its selection version.
    std::string selectionVersion{};
    std::int64_t totalSelectedBytes = 0;
    std::vector<ConfirmationRow> rows{};
    std::optional<ConfirmationFilter> filter{};
    /// The selection includes local language-model files.
    std::optional<bool> localModels{};
    /// Open applications whose items the clean-up touches.
    std::optional<std::vector<std::string>> openApps{};
    std::optional<std::vector<UninstalledApp>> uninstalledApps{};
    std::optional<std::vector<UpdatedApp>> updatedApps{};
    /// Removed items go to the Trash instead of being deleted at once.
    std::optional<bool> movesToTrash{};

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(
            field("scan_id", &ConfirmationBlock::scanID),
            field("selection_version", &ConfirmationBlock::selectionVersion),
            field("total_selected_bytes", &ConfirmationBlock::totalSelectedBytes),
            field("rows", &ConfirmationBlock::rows), field("filter", &ConfirmationBlock::filter).omittedWhenAbsent(),
            field("local_models", &ConfirmationBlock::localModels).omittedWhenAbsent(),
            field("open_apps", &ConfirmationBlock::openApps).omittedWhenAbsent(),
            field("uninstalled_apps", &ConfirmationBlock::uninstalledApps).omittedWhenAbsent(),
            field("updated_apps", &ConfirmationBlock::updatedApps).omittedWhenAbsent(),
            field("moves_to_trash", &ConfirmationBlock::movesToTrash).omittedWhenAbsent());
    }();
    template <std::same_as<ConfirmationBlock> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace AgentAbilitiesCore::ResultSchemaV2

template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::ConfirmationRow>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::ConfirmationRow> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::ConfirmationFilter>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::ConfirmationFilter> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::UninstalledApp>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::UninstalledApp> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::UpdatedApp>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::UpdatedApp> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::ConfirmationBlock>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::ConfirmationBlock> {};
