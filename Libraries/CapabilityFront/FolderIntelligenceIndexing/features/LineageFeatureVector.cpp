/*
 * Turns a folder and a candidate app into a list of numbers that follows a manifest of feature
 * names. The work is split in two: a plan resolves the names once into sorted, distinct entries
 * with a one-byte source each, and a build then walks those sources and reads the matching value
 * from the folder or app. Names and values live in separate vectors tied together by index, so
 * their order must stay the same. Each result shares ownership of its plan, which keeps the names
 * alive for lookups and iteration.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/features/LineageFeatureVector.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/LineageFeatureVectorError.hpp>

#include <Platform/Foundation/Coding.hpp>

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

namespace CapabilityFront::LineageFeatureVector {
namespace {

// The numeric values are stored as one-byte sources in a plan and must stay below `categoryBase`.
// A new entry also needs a row in the name table and a case in `value`.
enum class Feature {
    anchorDepth,
    bundleIDSegmentCount,
    daysSinceLastEvent,
    eventBurstiness,
    eventsLast24h,
    eventsLast7d,
    eventsTotalLifetime,
    execPathDepth,
    fileCount,
    isAppleBundle,
    isBundlePath,
    isHiddenPath,
    nDistinctExtensions,
    nSubExecutables,
    pairBundleTokensInPath,
    pairImpliedBundleMatch,
    pairLastTokenInName,
    pairNameTokensInPath,
    pairNameTokensJaccard,
    totalSizeBytes,
    unlinkFraction,
    versionPresent,
    writeFraction
};

// Built on the first call and shared afterwards. The keys view string literals, so they stay valid
// for the whole run.
const std::unordered_map<std::string_view, Feature>& featureTable() {
    static const std::unordered_map<std::string_view, Feature> table{
        {"anchor_depth", Feature::anchorDepth},
        {"bundle_id_segment_count", Feature::bundleIDSegmentCount},
        {"days_since_last_event", Feature::daysSinceLastEvent},
        {"event_burstiness", Feature::eventBurstiness},
        {"events_last_24h", Feature::eventsLast24h},
        {"events_last_7d", Feature::eventsLast7d},
        {"events_total_lifetime", Feature::eventsTotalLifetime},
        {"exec_path_depth", Feature::execPathDepth},
        {"file_count", Feature::fileCount},
        {"is_apple_bundle", Feature::isAppleBundle},
        {"is_bundle_path", Feature::isBundlePath},
        {"is_hidden_path", Feature::isHiddenPath},
        {"n_distinct_extensions", Feature::nDistinctExtensions},
        {"n_sub_executables", Feature::nSubExecutables},
        {"pair_bundle_tokens_in_path", Feature::pairBundleTokensInPath},
        {"pair_implied_bundle_match", Feature::pairImpliedBundleMatch},
        {"pair_last_token_in_name", Feature::pairLastTokenInName},
        {"pair_name_tokens_in_path", Feature::pairNameTokensInPath},
        {"pair_name_tokens_jaccard", Feature::pairNameTokensJaccard},
        {"total_size_bytes", Feature::totalSizeBytes},
        {"unlink_fraction", Feature::unlinkFraction},
        {"version_present", Feature::versionPresent},
        {"write_fraction", Feature::writeFraction},
    };
    return table;
}

// A linear search that `sharedCount` repeats for each token of its first list, so the cost grows
// with the product of both lengths.
bool contains(const std::vector<std::string>& tokens, const std::string& token) {
    return std::ranges::find(tokens, token) != tokens.end();
}

/// Token lists are already distinct, so counting members counts set elements.
std::size_t sharedCount(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    return static_cast<std::size_t>(std::ranges::count_if(a, [&](const std::string& t) { return contains(b, t); }));
}

double value(Feature feature, const LineageFolderContext& folder, const LineageCandidateApp& app) {
    const LineageFolderFeatures& f = folder.features;
    const auto d = [](auto x) { return static_cast<double>(x); };
    switch (feature) {
    case Feature::anchorDepth:
        return d(f.anchorDepth);
    case Feature::bundleIDSegmentCount:
        return d(app.segmentCount);
    case Feature::daysSinceLastEvent:
        // -1 marks a folder without a known last event and keeps it apart from 0 days.
        return f.daysSinceLastEvent ? d(*f.daysSinceLastEvent) : -1;
    case Feature::eventBurstiness:
        return f.eventBurstiness;
    case Feature::eventsLast24h:
        return d(f.eventsLast24h);
    case Feature::eventsLast7d:
        return d(f.eventsLast7d);
    case Feature::eventsTotalLifetime:
        return d(f.eventsTotalLifetime);
    case Feature::execPathDepth:
        return d(app.executablePathDepth);
    case Feature::fileCount:
        return d(f.fileCount);
    case Feature::isAppleBundle:
        return app.isAppleBundle ? 1 : 0;
    case Feature::isBundlePath:
        return f.isBundlePath ? 1 : 0;
    case Feature::isHiddenPath:
        return f.isHiddenPath ? 1 : 0;
    case Feature::nDistinctExtensions:
        return d(f.nDistinctExtensions);
    case Feature::nSubExecutables:
        return d(app.subExecutableCount);
    case Feature::pairBundleTokensInPath:
        return d(sharedCount(app.bundleTokens, folder.pathTokens));
    case Feature::pairImpliedBundleMatch:
        return folder.impliedBundle == app.bundleID ? 1 : 0;
    case Feature::pairLastTokenInName:
        // The emptiness test must come first, because back() on an empty list is undefined.
        return !folder.pathTokens.empty() && contains(app.nameTokens, folder.pathTokens.back()) ? 1 : 0;
    case Feature::pairNameTokensInPath:
        return d(sharedCount(app.nameTokens, folder.pathTokens));
    case Feature::pairNameTokensJaccard: {
        const auto shared = sharedCount(app.nameTokens, folder.pathTokens);
        // Tokens in both lists are counted once. Name tokens {a, b} and path tokens {b, c, d}
        // share 1 of 2 + 3 - 1 = 4, giving 0.25. The shared count cannot exceed either size, so
        // the unsigned subtraction does not wrap.
        const auto united = app.nameTokens.size() + folder.pathTokens.size() - shared;
        // Two empty lists would divide 0 by 0, so they score 0.
        return united == 0 ? 0 : d(shared) / d(united);
    }
    case Feature::totalSizeBytes:
        return d(f.totalSizeBytes);
    case Feature::unlinkFraction:
        return f.unlinkFraction;
    case Feature::versionPresent:
        return app.versionPresent ? 1 : 0;
    case Feature::writeFraction:
        return f.writeFraction;
    }
    return 0;
}

/// Sources below this value are features; from it on, a category offset by it.
constexpr std::uint8_t categoryBase = 64;

// Categories become one-hot values: source 67 yields 1 only when the folder's category has the
// number 3, and 0 otherwise. Smaller sources are cast back to the enum they came from.
double sourced(std::uint8_t source, const LineageFolderContext& folder, const LineageCandidateApp& app) {
    if (source >= categoryBase) {
        return static_cast<std::uint8_t>(folder.features.anchorCategory) == source - categoryBase ? 1.0 : 0.0;
    }
    return value(static_cast<Feature>(source), folder, app);
}

} // namespace

Plan::Plan(std::span<const std::string> manifest) {
    constexpr std::string_view categoryPrefix = "cat__";
    const auto& table = featureTable();
    // The names are views into `manifest` while sorting and are copied into owned strings only at
    // the end, so the plan does not depend on the manifest afterwards.
    std::vector<std::pair<std::string_view, std::uint8_t>> resolved;
    resolved.reserve(manifest.size());
    for (const auto& name : manifest) {
        if (name.starts_with(categoryPrefix)) {
            // Only the text after the prefix is looked up, but an error carries the full manifest
            // name.
            const auto category = Platform::Foundation::fromRawValue<AnchorCategory>(
                std::string_view(name).substr(categoryPrefix.size()));
            if (!category) {
                throw LineageFeatureVectorError::unknownFeature(name);
            }
            // The sum has to fit in one byte, which limits category numbers to 191.
            resolved.emplace_back(name, static_cast<std::uint8_t>(categoryBase + static_cast<std::uint8_t>(*category)));
            continue;
        }
        const auto found = table.find(name);
        if (found == table.end()) {
            throw LineageFeatureVectorError::unknownFeature(name);
        }
        resolved.emplace_back(name, static_cast<std::uint8_t>(found->second));
    }
    // Sorting must come before `unique`, which drops only neighbouring duplicates, and `find`
    // relies on this order for its binary search. Equal names resolve to equal sources, so it does
    // not matter which duplicate stays.
    std::ranges::stable_sort(resolved, {}, &std::pair<std::string_view, std::uint8_t>::first);
    const auto [first, last] = std::ranges::unique(resolved, {}, &std::pair<std::string_view, std::uint8_t>::first);
    resolved.erase(first, last);
    names_.reserve(resolved.size());
    sources_.reserve(resolved.size());
    // Both vectors are filled in the same step, so index i means the same feature in each.
    for (const auto& [name, source] : resolved) {
        names_.emplace_back(name);
        sources_.push_back(source);
    }
}

Features::const_iterator Features::find(std::string_view name) const {
    const auto& names = plan_->names();
    // lower_bound gives the first name not less than the wanted one, which may be a different name
    // or the end, so both are checked before the position is used.
    const auto found =
        std::ranges::lower_bound(names, name, {}, [](const std::string& n) { return std::string_view(n); });
    if (found == names.end() || *found != name) {
        return end();
    }
    // The position among the names serves as the index into the values too.
    return {this, static_cast<std::size_t>(found - names.begin())};
}

double Features::at(std::string_view name) const {
    const auto found = find(name);
    if (found == end()) {
        throw std::out_of_range("no lineage feature named " + std::string(name));
    }
    return (*found).second;
}

std::map<std::string, double> Features::toMap() const {
    std::map<std::string, double> map;
    // Iteration is in name order, so each entry belongs at the end of the map and the hint avoids
    // a search from the root.
    for (const auto& [name, value] : *this) {
        map.emplace_hint(map.end(), name, value);
    }
    return map;
}

bool operator==(const Features& a, const Features& b) {
    // Results from the same plan skip the name comparison. Results from separate plans are equal
    // if their names and values agree, even when the manifests listed the names in another order.
    return a.values_ == b.values_ && (a.plan_ == b.plan_ || a.plan_->names() == b.plan_->names());
}

// The plan must not be null. Values are appended in source order, which lines them up with the
// plan's names.
Features build(const LineageFolderContext& folder, const LineageCandidateApp& app,
               const std::shared_ptr<const Plan>& plan) {
    std::vector<double> values;
    values.reserve(plan->sources_.size());
    for (const auto source : plan->sources_) {
        values.push_back(sourced(source, folder, app));
    }
    return Features(plan, std::move(values));
}

Features build(const LineageFolderContext& folder, const LineageCandidateApp& app,
               std::span<const std::string> manifest) {
    // Resolves and sorts the whole manifest on each call, so the overload taking a plan suits many
    // pairs. The new plan stays alive through the returned result.
    return build(folder, app, std::make_shared<const Plan>(manifest));
}

} // namespace CapabilityFront::LineageFeatureVector
