/*
 * Describes the removal of login and background items to the skill host and holds the rule that
 * one call names one kind of item. The definition offers the schema, kind() sorts a call's ids by
 * their prefix, and the texts explain an id that is unknown or a mix of kinds. The schema itself
 * states the one-kind rule only in words, so kind() is what tells a mixed list from a uniform one.
 * Prefixes and parameter names come from the catalog, which keeps schema, check and texts in step.
 */
#include <AgentAbilitiesCore/Definitions/RemovePerformanceItemsTool.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/PerformanceToolParameters.hpp>

namespace AgentAbilitiesCore {

namespace Catalog = SparrowickCapabilityCatalog;

namespace {

// The item ids are the only required argument; the list id and the step pair added at the end stay
// optional. The array takes 1 to maxPerformanceItems ids, and its description promises removal in
// the order given.
ToolHostVariant removeSkillVariant() {
    CapabilitySchema::Parameters parameters{
        {std::string(Catalog::parameterItemIDs),
         CapabilityParameter::stringArray(1, Catalog::maxPerformanceItems,
                                          "The ids of the items to remove, from a get_performance result: all login "
                                          "ids or all background ids, one kind per call. They are removed in this "
                                          "order.")},
        {std::string(Catalog::parameterListID), PerformanceToolParameters::listID("removes")},
    };
    return {"Remove login items or background items of Sparrowick's Performance module on this Mac, one by one, "
            "after Ruvo asks the user. Their apps stay. Takes the items' ids. Returns each item's outcome and why an "
            "item was not removed.",
            CapabilitySchema(PerformanceToolParameters::withStepPair(std::move(parameters)),
                             {std::string(Catalog::parameterItemIDs)}),
            {},
            false};
}

} // namespace

const ToolDefinition& RemovePerformanceItemsTool::definition() {
    // The values are positional, so their order must follow the fields of ToolDefinition: the
    // nullopt after the skill variant is the chat variant, and the two empty braces are traits and
    // replaces.
    static const ToolDefinition definition{CapabilityID::removePerformanceItems,
                                           CapabilityEffect::destructive,
                                           ResultSchemaV2::Kind::performanceAction,
                                           true,
                                           removeSkillVariant(),
                                           std::nullopt,
                                           {},
                                           {},
                                           ScanSpeed::quick()};
    return definition;
}

// Compares each id's kind with that of the first. "login.a" and "login.b" give loginItem;
// "login.a" and "background.b" give nullopt.
std::optional<ResultSchemaV2::Done::Kind> RemovePerformanceItemsTool::kind(std::span<const std::string> ids) {
    using Kind = ResultSchemaV2::Done::Kind;
    // The match is case-sensitive and looks at the prefix alone, so it does not show that such an
    // item exists.
    const auto kindOf = [](std::string_view id) -> std::optional<Kind> {
        if (id.starts_with(Catalog::loginItemIDPrefix)) {
            return Kind::loginItem;
        }
        if (id.starts_with(Catalog::backgroundItemIDPrefix)) {
            return Kind::backgroundItem;
        }
        return std::nullopt;
    };
    // front() and subspan(1) below need at least one element.
    if (ids.empty()) {
        return std::nullopt;
    }
    const auto first = kindOf(ids.front());
    for (const auto& id : ids.subspan(1)) {
        // Optionals compare by content, and two empty ones are equal. If no id has a known prefix,
        // the loop therefore runs to its end and the empty first is returned, which is still the
        // right answer.
        if (kindOf(id) != first) {
            return std::nullopt;
        }
    }
    return first;
}

const std::string& RemovePerformanceItemsTool::Texts::unknownIDsText() {
    // Built once from the catalog names, so the advice follows a renamed tool or parameter. It
    // starts with unknownIDsReason, which stays usable alone as the short form.
    static const std::string text =
        std::string(unknownIDsReason) + ". Call `" + CapabilityID::getPerformance.rawValue() + "` with the same `" +
        std::string(Catalog::parameterScope) + "` and `" + std::string(Catalog::parameterAsTable) +
        ": true`, without `" + std::string(Catalog::parameterListID) + "` and without `" +
        std::string(Catalog::parameterQuery) +
        "`. If its result lists the ids, repeat this call unchanged. If it does not, tell "
        "the user the item is gone.";
    return text;
}

const std::string& RemovePerformanceItemsTool::Texts::oneKindReason() {
    // Both prefixes are the constants that kind() tests, so the text names the rule as it is
    // applied.
    static const std::string reason = "one kind of ids per call, all starting with `" +
                                      std::string(Catalog::loginItemIDPrefix) + "` or all with `" +
                                      std::string(Catalog::backgroundItemIDPrefix) + "`";
    return reason;
}

} // namespace AgentAbilitiesCore
