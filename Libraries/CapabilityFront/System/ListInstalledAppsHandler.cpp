/*
 * Lists the installed apps as JSON and, when the request gives names, reports for each one what
 * was found. The names are checked before the host's list is read, and cancellation is checked
 * right after that read. The raw list is then cleaned and sorted by listing, and names are looked
 * up in the cleaned list through the host's name rule. The raw list is still needed afterwards,
 * because the host's own app can be found only there.
 */
#include <CapabilityFront/System/ListInstalledAppsHandler.hpp>

#include <CapabilityFront/Cleanup/ChatFailure.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/ListInstalledAppsTool.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>
#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Foundation/JSONWriter.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <unordered_set>

namespace CapabilityFront {

using namespace AgentAbilitiesCore;
using Platform::Foundation::JSONArray;
using Platform::Foundation::JSONObject;
using Platform::Foundation::JSONValue;
namespace Unicode = Platform::Foundation::Unicode;

namespace {

// A missing bundle id is written as an explicit null, so the key is present in each object.
JSONValue bundleIDValue(const std::optional<std::string>& bundleID) {
    return bundleID ? JSONValue(*bundleID) : JSONValue(nullptr);
}

JSONValue appObject(const InstalledAppEntry& entry) {
    return JSONObject{{"name", entry.name},
                      {"bundle_id", bundleIDValue(entry.bundleID)},
                      {"vendor", entry.vendor},
                      {"store", entry.store}};
}

// Any exception while writing becomes an empty object, so the handler still answers with valid
// JSON.
std::string encoded(const JSONValue& answer) {
    try {
        return Platform::Foundation::JSONWriter::write(answer, {.sortedKeys = true, .escapesSlashes = false});
    } catch (...) {
        return "{}";
    }
}

} // namespace

ListInstalledAppsHandler::ListInstalledAppsHandler(std::shared_ptr<InstalledAppsPort> port,
                                                   std::optional<std::string> ownBundleID,
                                                   std::shared_ptr<InstalledAppNameRule> nameRule)
    : id_(CapabilityID::listInstalledApps), port_(std::move(port)), ownBundleID_(std::move(ownBundleID)),
      nameRule_(std::move(nameRule)),
      compare_(std::make_shared<const Platform::Foundation::LocalizedStandardComparison>()) {}

// Makes one pass to drop and deduplicate, then sorts what is left. Of several entries with the
// same key the first is kept, so the host's order decides which one survives.
std::vector<InstalledAppEntry> ListInstalledAppsHandler::listing(const std::vector<InstalledAppEntry>& apps) const {
    const auto ownLowered = ownBundleID_ ? std::optional(Unicode::lowercased(*ownBundleID_)) : std::nullopt;
    std::vector<InstalledAppEntry> listed;
    listed.reserve(apps.size());
    std::unordered_set<std::string> seen;
    seen.reserve(apps.size());
    for (const auto& entry : apps) {
        // The trimmed name serves only the blank test and the key; the entry keeps its name as the
        // host gave it.
        const auto trimmed = Unicode::trimmingWhitespaceAndNewlines(entry.name);
        if (trimmed.empty()) {
            continue;
        }
        // Bundle ids are compared in lower case, so "com.A.b" and "com.a.B" are one app. An entry
        // without an id goes by name: " Notes " gets the key "name:notes", and the prefix keeps it
        // apart from an app whose id is "notes".
        auto key = entry.bundleID ? Unicode::lowercased(*entry.bundleID) : "name:" + Unicode::lowercased(trimmed);
        if (ownLowered && entry.bundleID && key == *ownLowered) {
            continue;
        }
        if (seen.insert(std::move(key)).second) {
            listed.push_back(entry);
        }
    }
    // One collation key per entry, then a stable sort of indices by key bytes.
    std::vector<std::pair<std::string, std::size_t>> keys;
    keys.reserve(listed.size());
    for (std::size_t index = 0; index < listed.size(); ++index) {
        keys.emplace_back(compare_->sortKey(listed[index].name), index);
    }
    // Pairs compare by key first and index second, so entries with equal keys keep their earlier
    // order even though this sort is not stable by itself.
    std::ranges::sort(keys);
    std::vector<InstalledAppEntry> sorted;
    sorted.reserve(listed.size());
    for (auto& [key, index] : keys) {
        // Moving is fine here because each index occurs exactly once in the keys.
        sorted.push_back(std::move(listed[index]));
    }
    return sorted;
}

CapabilityResult ListInstalledAppsHandler::handle(const CapabilityInvocation&, const CapabilityArguments& arguments,
                                                  const Progress&) const {
    std::vector<std::string> names;
    for (const auto& name :
         arguments.strings(SparrowickCapabilityCatalog::parameterNames).value_or(std::vector<std::string>{})) {
        const auto trimmed = Unicode::trimmingWhitespaceAndNewlines(name);
        // One blank name fails the whole request, before the host is asked for anything.
        if (trimmed.empty()) {
            return CapabilityResult::failure(ChatFailure::badArgument("names", std::nullopt, "a name is not blank"));
        }
        names.emplace_back(trimmed);
    }
    const auto apps = port_->installedApps();
    if (!apps) {
        return CapabilityResult::failure(ChatFailure::spotlightOff("app_list"));
    }
    // The read above blocks, so a request cancelled meanwhile stops here, before the sorting and
    // matching.
    if (Platform::Concurrency::isCancelled()) {
        return CapabilityResult::failure(CapabilityFailure::cancelled());
    }
    const auto listed = listing(*apps);
    JSONArray appObjects;
    appObjects.reserve(listed.size());
    for (const auto& entry : listed) {
        appObjects.push_back(appObject(entry));
    }
    JSONArray nameObjects;
    // Starts true only when names were given, so a plain listing request is sure to include the
    // apps.
    bool everyNameUnfound = !names.empty();
    if (!names.empty()) {
        // The cleaned list leaves the host's own app out, so its entries are taken from the raw
        // list to recognize a name that means it.
        std::vector<InstalledAppEntry> own;
        if (ownBundleID_) {
            const auto ownLowered = Unicode::lowercased(*ownBundleID_);
            std::ranges::copy_if(*apps, std::back_inserter(own), [&](const InstalledAppEntry& entry) {
                return entry.bundleID && Unicode::lowercased(*entry.bundleID) == ownLowered;
            });
        }
        std::vector<std::string> listedNames;
        listedNames.reserve(listed.size());
        std::ranges::transform(listed, std::back_inserter(listedNames), &InstalledAppEntry::name);
        for (const auto& name : names) {
            JSONObject object{{"name", name}};
            JSONArray matchObjects;
            for (const auto& match : nameRule_->exactMatches(name, listed)) {
                matchObjects.push_back(JSONObject{{"name", match.name}, {"bundle_id", bundleIDValue(match.bundleID)}});
            }
            const bool matched = !matchObjects.empty();
            // Written even when empty, so each name's object has this key.
            object.insertOrAssign("matches", std::move(matchObjects));
            if (matched) {
                everyNameUnfound = false;
            } else if (!nameRule_->exactMatches(name, own).empty()) {
                object.insertOrAssign("because", "own_app");
                everyNameUnfound = false;
            } else {
                // Similar names are looked up only when neither the listed apps nor the own app
                // has the name. The note is added when this search finds nothing either.
                const auto similar = nameRule_->similarNames(name, listedNames);
                object.insertOrAssign("similar", JSONArray(similar.begin(), similar.end()));
                if (similar.empty()) {
                    object.insertOrAssign("note", ListInstalledAppsTool::Texts::noSuchAppNote);
                } else {
                    everyNameUnfound = false;
                }
            }
            nameObjects.push_back(std::move(object));
        }
    }
    JSONObject answer{{"kind", "installed_apps"}};
    // The full list is left out when not one name led anywhere. For two names without any match,
    // the answer holds just the kind and the names; if one of them has a similar name, the count
    // and the apps are included too.
    if (!everyNameUnfound) {
        JSONArray appObjects;
        appObjects.reserve(listed.size());
        for (const auto& entry : listed) {
            appObjects.push_back(appObject(entry));
        }
        answer.insertOrAssign("count", static_cast<std::int64_t>(listed.size()));
        answer.insertOrAssign("apps", std::move(appObjects));
    }
    if (!names.empty()) {
        answer.insertOrAssign("names", std::move(nameObjects));
    }
    return CapabilityResult::success(CapabilityPayload::message(encoded(answer)));
}

} // namespace CapabilityFront
