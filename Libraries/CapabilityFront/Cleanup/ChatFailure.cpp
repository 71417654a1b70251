/*
 * Turns a refused or failed cleanup request into a value whose details can be read by key. Two
 * local helpers do most of the wrapping, one for bad input tied to a field and one for something
 * that cannot be had, while the remaining functions wrap a specific inner failure themselves.
 * Functions without parameters hand out one shared constant, and the others build a new value on
 * each call. Apart from those constants there is no state, and no call depends on an earlier one.
 */
#include <CapabilityFront/Cleanup/ChatFailure.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityID.hpp>
#include <AgentAbilitiesCore/ResultSchema/ResultSchemaV2.hpp>

namespace CapabilityFront::ChatFailure {

using AgentAbilitiesCore::CapabilityFailureData;
using AgentAbilitiesCore::CapabilityID;
using Platform::Foundation::JSONArray;
using Platform::Foundation::JSONObject;

namespace {

using Data = std::map<std::string, CapabilityJSON>;

// Order and duplicates are kept. An empty vector becomes an empty array, not null, so "similar":
// [] still tells the reader that nothing came close.
CapabilityJSON strings(const std::vector<std::string>& values) {
    JSONArray array;
    array.reserve(values.size());
    for (const auto& value : values) {
        array.emplace_back(value);
    }
    return CapabilityJSON(std::move(array));
}

// The reason goes in twice, into the inner failure and into the attached data, so the two cannot
// drift apart. `field` is not copied into `data`: a function that wants it among the details adds
// it itself, as badArgument does.
CapabilityFailure invalid(const std::string& field, const std::string& reason, Data data) {
    return CapabilityFailure::withData(CapabilityFailure::invalidInput(field, reason),
                                       CapabilityFailureData{reason, std::move(data)});
}

// Pairs the reason as invalid does but has no field, so what was missing can be told only through
// `data`.
CapabilityFailure unavailable(const std::string& reason, Data data) {
    return CapabilityFailure::withData(CapabilityFailure::unavailable(reason, false),
                                       CapabilityFailureData{reason, std::move(data)});
}

} // namespace

CapabilityFailure filterNotInModule(const CleanupTreeFilter& filter, const CleanupTreeFilter::AllowedMap& allowed) {
    JSONObject byKey;
    for (const auto& [key, values] : allowed) {
        // A switch key is listed with true as its one value, other keys with their permitted
        // texts. A switch K and a key L that takes a and b come out as K: [true], L: [a, b].
        byKey.slot(Platform::Foundation::rawValue(key)) = AgentAbilitiesCore::CleanupFilterVocabulary::isSwitch(key)
                                                              ? CapabilityJSON(JSONArray{CapabilityJSON(true)})
                                                              : strings(values);
    }
    return invalid("filter", "filter_not_in_module",
                   Data{{"filter", filter.json()}, {"allowed", CapabilityJSON(std::move(byKey))}});
}

// Only nullopt leaves a key out; an allowed list that is present but empty is still written, as an
// empty array.
CapabilityFailure badArgument(const std::string& field, const std::optional<std::vector<std::string>>& allowed,
                              const std::optional<std::string>& rule) {
    Data data{{"field", CapabilityJSON(field)}};
    if (allowed) {
        data.emplace("allowed", strings(*allowed));
    }
    if (rule) {
        data.emplace("rule", CapabilityJSON(*rule));
    }
    return invalid(field, "bad_argument", std::move(data));
}

CapabilityFailure argumentCombination(const std::string& field, const std::string& rule) {
    return invalid(field, "argument_combination",
                   Data{{"field", CapabilityJSON(field)}, {"rule", CapabilityJSON(rule)}});
}

const CapabilityFailure& nothingNamed() {
    // A function-local static is built on the first call, and the language guarantees a single
    // initialization even when threads race to it. The reference stays valid until static objects
    // are destroyed at exit.
    static const auto failure =
        invalid("rows", "nothing_named",
                Data{{"rule", CapabilityJSON("pass rows, names or a filter to act on, or reset_to smart or none")}});
    return failure;
}

const CapabilityFailure& partWithoutAnApp() {
    // Passing nullopt means the details hold "field" and "rule" but no "allowed".
    static const auto failure =
        badArgument("part", std::nullopt, "part goes only with an app or plugin of the Uninstaller");
    return failure;
}

CapabilityFailure nothingToShow(AgentAbilitiesCore::CleanupEmpty empty, const std::optional<CapabilityJSON>& totals) {
    Data data{{"empty", CapabilityJSON(Platform::Foundation::rawValue(empty))}};
    if (totals) {
        data.emplace("totals", *totals);
    }
    return invalid("scan_id", "nothing_to_show", std::move(data));
}

// The field blamed is the scan ID, so the rows concerned can be found only under "node_ids". The
// same holds for emptiesSet.
CapabilityFailure lastCopyOfGroup(const std::vector<std::string>& nodeIDs) {
    return invalid("scan_id", "last_copy_of_group", Data{{"node_ids", strings(nodeIDs)}});
}

CapabilityFailure emptiesSet(const std::vector<std::string>& nodeIDs) {
    return invalid("scan_id", "empties_set", Data{{"node_ids", strings(nodeIDs)}});
}

// The total is separate from the list, so a caller can pass 3 candidates with a total of 12.
// Nothing here compares the two.
CapabilityFailure ambiguousName(const std::string& name, const std::vector<std::string>& candidates,
                                std::optional<std::int64_t> total, const std::string& field) {
    Data data{{"name", CapabilityJSON(name)}, {"candidates", strings(candidates)}};
    if (total) {
        data.emplace("total", CapabilityJSON(*total));
    }
    return invalid(field, "ambiguous_name", std::move(data));
}

// "similar" is written even when empty, whereas "because" appears only when a cause is known.
CapabilityFailure nameNotFound(const std::string& name, const std::vector<std::string>& similar,
                               std::optional<CleanupNameNotFound> because, const std::string& field) {
    Data data{{"name", CapabilityJSON(name)}, {"similar", strings(similar)}};
    if (because) {
        data.emplace("because", CapabilityJSON(Platform::Foundation::rawValue(*because)));
    }
    return invalid(field, "name_not_found", std::move(data));
}

// The inner failure takes no ID, so the details are where the requested node is named.
CapabilityFailure unknownNode(const std::string& nodeID) {
    return CapabilityFailure::unknownNode().asData("unknown_node", Data{{"node_id", CapabilityJSON(nodeID)}});
}

CapabilityFailure cannotBeSelected(const std::string& nodeID, CleanupCannotBeSelected because,
                                   const std::optional<std::string>& appNodeID) {
    Data data{{"node_id", CapabilityJSON(nodeID)},
              {"because", CapabilityJSON(Platform::Foundation::rawValue(because))}};
    // The rule text tells the reader to go to the row in app_node_id, and that key is added
    // separately below, so `appNodeID` should come along with `partRequired`.
    if (because == CleanupCannotBeSelected::partRequired) {
        data.emplace("rule", CapabilityJSON("on the app's row (app_node_id), pass part: app to uninstall the app, or "
                                            "app_data to reset it \u2014 remove its data and keep the app"));
    }
    if (appNodeID) {
        data.emplace("app_node_id", CapabilityJSON(*appNodeID));
    }
    return CapabilityFailure::cannotBeSelected(nodeID).asData("cannot_be_selected", std::move(data));
}

CapabilityFailure selectionChanged(const std::optional<std::string>& version) {
    return CapabilityFailure::selectionChanged().asData(
        "selection_changed", Data{{"selection_version", version ? CapabilityJSON(*version) : CapabilityJSON()}});
}

// No reason is attached here, nor in scanExpired and permissionRequired: the inner failure
// identifies the case and the data only adds to it.
CapabilityFailure scanNotFound(const JSONArray& storedScans) {
    return CapabilityFailure::withData(
        CapabilityFailure::scanNotFound(),
        CapabilityFailureData{std::nullopt, Data{{"stored_scans", CapabilityJSON(storedScans)}}});
}

CapabilityFailure scanExpired(Platform::Foundation::Date cleanableUntil) {
    return CapabilityFailure::withData(
        CapabilityFailure::scanExpired(),
        CapabilityFailureData{std::nullopt, Data{{"cleanable_until", CapabilityJSON(cleanableUntil.iso8601String())}}});
}

CapabilityFailure permissionRequired(const std::vector<AgentAbilitiesCore::ResultSchemaV2::PermissionNotice>& notices) {
    // Starting from an empty array keeps "permissions" an array on both failing paths, whether the
    // encoder throws or the text cannot be read back.
    CapabilityJSON encoded{JSONArray{}};
    try {
        // Encoding to text and parsing it back reuses the result schema's own encoder, so the
        // notices need no second, hand-written mapping that could fall out of step with it.
        if (auto read = AgentAbilitiesCore::ResultSchemaV2::detail::jsonFromText(
                AgentAbilitiesCore::ResultSchemaV2::encoder().encode(notices))) {
            encoded = std::move(*read);
        }
    } catch (...) {
        // An empty list stands in for notices that cannot be written.
    }
    Data data{{"permissions", std::move(encoded)},
              {"ask_with", CapabilityJSON(CapabilityID::openFullDiskAccessSettings.rawValue())},
              {"then", CapabilityJSON("permissions_asked")}};
    return CapabilityFailure::withData(CapabilityFailure::permissionRequired(notices, "permission_required"),
                                       CapabilityFailureData{std::nullopt, std::move(data)});
}

// The tool to call next is taken from the catalog ID, not spelled out, so the text follows the
// catalog if that ID changes.
CapabilityFailure appNotFound(const std::string& name, const std::vector<std::string>& similar) {
    return unavailable("app_not_found",
                       Data{{"name", CapabilityJSON(name)},
                            {"similar", strings(similar)},
                            {"list_with", CapabilityJSON(CapabilityID::listInstalledApps.rawValue())}});
}

CapabilityFailure ambiguousApp(const std::string& name, const std::vector<AppCandidate>& candidates) {
    JSONArray list;
    list.reserve(candidates.size());
    for (const auto& candidate : candidates) {
        // "bundle_id" is present for every candidate, as JSON null when the app has none, so all
        // entries have the same three keys.
        list.emplace_back(
            JSONObject{{"name", CapabilityJSON(candidate.name)},
                       {"bundle_id", candidate.bundleID ? CapabilityJSON(*candidate.bundleID) : CapabilityJSON()},
                       {"in_trash", CapabilityJSON(candidate.inTrash)}});
    }
    return unavailable("ambiguous_app", Data{{"name", CapabilityJSON(name)}, {"candidates", std::move(list)}});
}

CapabilityFailure ownApp(const std::string& name) {
    return unavailable("own_app", Data{{"name", CapabilityJSON(name)}});
}

CapabilityFailure folderNotFound(const std::string& folder, const JSONArray& candidates, std::int64_t total) {
    // The overload without parameters supplies the reason text.
    // ChatScanHandler::withFolderCandidates compares against that same function, so both sides
    // change together.
    return unavailable(std::string(folderNotFound()),
                       Data{{"folder", CapabilityJSON(folder)},
                            {"candidates", CapabilityJSON(candidates)},
                            {"total", CapabilityJSON(total)},
                            {"find_with", CapabilityJSON(CapabilityID::findFolders.rawValue())}});
}

// The reason is passed through unchecked. With the text of folderNotFound() the result has the
// form withFolderCandidates looks for: that reason and a "folder" string, with no candidates yet.
CapabilityFailure folder(const std::string& reason, const std::string& folder) {
    return unavailable(reason, Data{{"folder", CapabilityJSON(folder)}});
}

const CapabilityFailure& nameSearchUnavailable() {
    static const auto failure = unavailable("name_search_unavailable", Data{{"then", CapabilityJSON("ask_for_path")}});
    return failure;
}

CapabilityFailure spotlightOff(const std::string& need) {
    return unavailable("spotlight_off", Data{{"need", CapabilityJSON(need)}});
}

const CapabilityFailure& standardSelectsEveryCopy() {
    // The empty map is deliberate input: the reason alone carries the message, as in
    // moduleMissing.
    static const auto failure = unavailable("standard_selects_every_copy", {});
    return failure;
}

const CapabilityFailure& moduleMissing() {
    static const auto failure = unavailable("module_missing", {});
    return failure;
}

} // namespace CapabilityFront::ChatFailure
