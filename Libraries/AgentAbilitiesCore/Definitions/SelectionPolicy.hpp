#pragma once

#include <AgentAbilitiesCore/Catalog/CleanupTreeCategory.hpp>
#include <AgentAbilitiesCore/Catalog/CleanupTreeKind.hpp>
#include <AgentAbilitiesCore/Definitions/SelectionClass.hpp>

#include <Platform/Foundation/FieldTable.hpp>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Which kind of row of a scan tree is ticked how, and the model-facing sentences that explain it. Every sentence
/// is built from one table of rows, so the explanations always agree with the lookups.
namespace AgentAbilitiesCore::SelectionPolicy {

/// The class of a top-level category; none for the junk categories whose groups have their own class.
[[nodiscard]] std::optional<SelectionClass> selectionClass(CleanupTreeCategory category);
/// The class of a group by its exact name; none for any other name.
[[nodiscard]] std::optional<SelectionClass> selectionClassOfGroup(std::string_view group);
/// The class of a view by its exact name ("apps_32bit"); none for any other name.
[[nodiscard]] std::optional<SelectionClass> selectionClassOfView(std::string_view view);

namespace Texts {

/// One kind of row as the sentences name it.
struct Row {
    /// A row without a class is left out of every sentence.
    std::optional<SelectionClass> selectionClass{};
    /// How the model names one item, with its article; several names when the row holds several kinds of item.
    std::vector<std::string> one{};
    /// The items in the plural.
    std::string many{};
    /// What the smart selection ticks in the row.
    std::string smart{};
    /// The category the row is a filter of; absent for a group or a category.
    std::optional<CleanupTreeCategory> filterOf{};

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("selectionClass", &Row::selectionClass).omittedWhenAbsent(),
                                               field("one", &Row::one), field("many", &Row::many),
                                               field("smart", &Row::smart),
                                               field("filterOf", &Row::filterOf).omittedWhenAbsent());
    }();
    template <std::same_as<Row> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

/// The rule for the chat model's system prompt.
inline constexpr std::string_view promptRule =
    "Only what was asked. When a scan ticks nothing, tick what the request is about \u2014 the rows, names or "
    "filter the user means \u2014 and nothing more; Sparrowick decides how each is ticked. Give a selection only "
    "when the user asked for all or none, and select by name only what the user named exactly.";

/// The rows of every tree kind, group by group; rebuilt on each call.
[[nodiscard]] std::vector<Row> rows();
/// The rows of the group `tree` belongs to; rebuilt on each call.
[[nodiscard]] std::vector<Row> rows(CleanupTreeKind tree);

/// `phrases` as a list: "a", "a and b", "a, b and c"; empty for none.
[[nodiscard]] std::string joined(std::span<const std::string> phrases, std::string_view conjunction);

/// How select_items ticks the rows of one scan tree.
[[nodiscard]] std::string howTicked(CleanupTreeKind tree);
/// The sentence of any tree but junk for `rows`: the smart, the ticked-whole and the user-only parts, each only
/// when it has rows.
[[nodiscard]] std::string howTicked(std::span<const Row> rows);

/// The closing paragraph of the description of select_items' "selection"; rebuilt on each call.
[[nodiscard]] std::string selectionTail();

} // namespace Texts

} // namespace AgentAbilitiesCore::SelectionPolicy

template <>
struct std::hash<AgentAbilitiesCore::SelectionPolicy::Texts::Row>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::SelectionPolicy::Texts::Row> {};
