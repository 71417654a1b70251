/*
 * Describes one tool that changes what is ticked in a scan, in two forms: the skill host selects
 * and deselects rows by node_id, while the chat names a target and lets Sparrowick's rules decide
 * how to tick it. Each form has its own summary and schema, built by a helper that runs once, when
 * definition() is first called. Both schemas require only scan_id; how the optional inputs combine
 * is told in the summaries and parameter descriptions.
 */
#include <AgentAbilitiesCore/Definitions/SelectItemsTool.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/SelectionPolicy.hpp>

namespace AgentAbilitiesCore {

namespace Catalog = SparrowickCapabilityCatalog;

namespace {

// The text promises a fixed order, select first and deselect second, so a row in both lists ends
// up deselected. Selecting a group and deselecting one row under it therefore leaves the whole
// group selected but for that row; in the reverse order the exception would be lost.
ToolHostVariant selectSkillVariant() {
    // Both arrays may be empty, as their minimum is 0, and neither is required, since recommended
    // is meant to be passed without them. Catalog::maxSelectionTargets limits each list by itself.
    return {
        "Select or deselect rows of a scan result, like the checkboxes in Sparrowick's Data Manager: the rows in "
        "select are selected first, then the rows in deselect are deselected, each row and everything under it, "
        "by node_id. One bad node_id changes nothing. With recommended alone, the selection the scan made comes "
        "back. Removes nothing; returns the scan with what is selected now. clean_up removes the selected rows.",
        CapabilitySchema(
            {
                {std::string(Catalog::parameterScanID), CapabilityParameter::string("The scan_id of the scan result.")},
                {std::string(Catalog::parameterRecommended),
                 CapabilityParameter(CapabilityParameter::Kind::Boolean{},
                                     "Optional: true puts back the selection the scan made, Sparrowick's "
                                     "recommended one. Pass it without select and deselect. Use it when the user "
                                     "asks for the recommended cleanup after the selection changed.")},
                {std::string(Catalog::parameterSelect),
                 CapabilityParameter::stringArray(0, Catalog::maxSelectionTargets, "node_ids of the rows to select.")},
                {std::string(Catalog::parameterDeselect),
                 CapabilityParameter::stringArray(0, Catalog::maxSelectionTargets,
                                                  "node_ids of the rows to deselect, after select.")},
            },
            {std::string(Catalog::parameterScanID)}),
        {},
        false};
}

// Rows, names or a filter say where the call acts; selection, part and reset_to say what happens
// there. Leaving out selection isn't the same as passing all: it hands each target to Sparrowick's
// rules, and changed.applied reports the mode used.
ToolHostVariant selectChatVariant() {
    // rows may be an empty list, but names needs at least one entry when given, and each has its
    // own catalog limit. part is described as required yet isn't in the required list, because it
    // concerns only apps and plugins of the Uninstaller. filter takes its kind from
    // Catalog::filterParameter and replaces just the description, so its shape follows the
    // catalog. The selection text has to end with a space, as selectionTail() is appended to it
    // directly.
    return {
        "Change which rows of a stored scan are ticked, as the Select control in Sparrowick's Data Manager does. "
        "Removes nothing. "
        "Name the target \u2014 rows, names or a filter \u2014 and Sparrowick ticks it by its own rules and refuses "
        "a tick they forbid. "
        "Every id, name and the filter are resolved first: one failure changes nothing. "
        "Only an exact name takes a row: a name is looked for among every row of the scan, so pass it before any "
        "browse_scan; a name no row has answers name_not_found with similar names, a name of several different rows "
        "ambiguous_name. "
        "Returns the scan with what changed: changed.applied gives each target's mode \u2014 smart, whole or nothing "
        "\u2014 and why, or how to tick a row a name swept past.",
        CapabilitySchema(
            {
                {std::string(Catalog::parameterScanID),
                 CapabilityParameter::string("The scan_id of a stored scan, exactly as a scan result, stored_scans or "
                                             "other_scans gives it.")},
                {std::string(Catalog::parameterRows),
                 CapabilityParameter::stringArray(0, Catalog::maxSelectionTargets,
                                                  "node_ids of the rows the selection applies to.")},
                {std::string(Catalog::parameterNames),
                 CapabilityParameter::stringArray(
                     1, Catalog::namesLimit,
                     "Names of the rows the selection applies to: a row's name, bundle id or alias, case and .app "
                     "aside, found among every row of the scan, listed or not. Similar Images sets have no names: they "
                     "take only node_id.")},
                {std::string(Catalog::parameterSelection),
                 CapabilityParameter::oneOf(Catalog::strings(Catalog::selectionValues),
                                            "Optional, only the user's all or none; without it Sparrowick's rules "
                                            "decide how each target is ticked, as changed.applied says. all: "
                                            "everything in the target. none: nothing in it. " +
                                                SelectionPolicy::Texts::selectionTail())},
                {std::string(Catalog::parameterPart),
                 CapabilityParameter::oneOf(
                     Catalog::strings(Catalog::partValues),
                     "Required for an app or plugin of the Uninstaller named or passed by node_id: app \u2014 the "
                     "whole app, what an uninstall removes; app_data \u2014 only the app's own data, what a reset "
                     "removes, and the app stays. Without it the call is refused (cannot_be_selected, part_required) "
                     "and changes nothing.")},
                {std::string(Catalog::parameterResetTo),
                 CapabilityParameter::oneOf({"smart", "none"},
                                            "Optional: first puts the selection within the bounds to smart, "
                                            "Sparrowick's own selection, or to none, nothing ticked. Without it the "
                                            "rest is kept. none with rows or names keeps only them.")},
                {std::string(Catalog::parameterUnder),
                 CapabilityParameter::string("Optional: the node_id of a row that bounds the call: names are looked "
                                             "for, and reset_to acts, only under it. Goes with names or reset_to.")},
                {std::string(Catalog::parameterFilter),
                 CapabilityParameter(Catalog::filterParameter().kind(),
                                     "Optional: bounds the rows the call reaches to those the filter shows, as the "
                                     "Data Manager's Select control under the same filter does; alone, it is the "
                                     "target. The answer is the whole scan; only its card_now is for this filter. One "
                                     "key at a time; the key and its value must be ones the scan's tree takes.")},
            },
            {std::string(Catalog::parameterScanID)}),
        {ToolTrait::changesCardSelection},
        true};
}

} // namespace

const ToolDefinition& SelectItemsTool::definition() {
    // The skill variant comes before the chat variant. Both have the same type, so a swap would
    // compile and give each host the other's inputs. The trait changesCardSelection sits inside
    // the chat variant, not in the definition's own trait list, which is empty, so the skill
    // variant doesn't carry it.
    static const ToolDefinition definition{CapabilityID::selectItems,
                                           CapabilityEffect::selects,
                                           ResultSchemaV2::Kind::scan,
                                           true,
                                           selectSkillVariant(),
                                           selectChatVariant(),
                                           {},
                                           {},
                                           ScanSpeed::quick()};
    return definition;
}

} // namespace AgentAbilitiesCore
