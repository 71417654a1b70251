/*
 * Looks up JSON resources by building their names and hands back the bytes found. Schemas are
 * keyed by a kind's raw value, examples by a shared prefix that `exampleNames` strips and
 * `exampleData` puts back, so a listed name can be passed straight on. `kindOfExample` reads no
 * resource and works from the name alone.
 */
#include <AgentAbilitiesCore/ResultSchema/ResultSchemaResources.hpp>

#include <algorithm>
#include <array>
#include <utility>

namespace AgentAbilitiesCore::ResultSchemaV2 {
namespace {

namespace Foundation = Platform::Foundation;

constexpr std::string_view examplePrefix = "ResultSchemaV2.example.";

// `name` comes without its extension, which is passed apart as "json".
std::optional<Foundation::Data> bytes(const Foundation::EmbeddedResources& resources, const std::string& name) {
    const auto found = resources.data(name, "json");
    if (!found) {
        return std::nullopt;
    }
    return Foundation::Data::fromString(*found);
}

// Keyed by the hyphenated first piece of an example's name, not by the raw value. Two keys, "scan"
// and "select", give the same kind, so the table can't be inverted. An example whose first piece
// is not listed here has no kind.
constexpr auto exampleKinds = std::to_array<std::pair<std::string_view, Kind>>({
    {"scan", Kind::scan},
    {"select", Kind::scan},
    {"level", Kind::level},
    {"clean", Kind::clean},
    {"status", Kind::status},
    {"disk-space", Kind::diskSpace},
    {"error", Kind::error},
    {"folders", Kind::folders},
    {"profile", Kind::profile},
    {"dormant-space", Kind::dormantSpace},
    {"recent-changes", Kind::recentChanges},
    {"app-footprint", Kind::appFootprint},
    {"folder-card", Kind::folderCard},
    {"battery", Kind::battery},
    {"message", Kind::message},
    {"run", Kind::run},
    {"performance", Kind::performance},
    {"performance-action", Kind::performanceAction},
});

} // namespace

std::optional<Foundation::Data> schemaData(Kind kind, const Foundation::EmbeddedResources& resources) {
    return bytes(resources, std::string("ResultSchemaV2.").append(Foundation::rawValue(kind)).append(".schema"));
}

std::vector<std::string> exampleNames(const Foundation::EmbeddedResources& resources) {
    std::vector<std::string> names;
    for (const auto name : resources.topLevelNames("json")) {
        if (name.starts_with(examplePrefix)) {
            names.emplace_back(name.substr(examplePrefix.size()));
        }
    }
    // Sorted so the result doesn't depend on the order in which the resources are listed.
    std::ranges::sort(names);
    return names;
}

std::optional<Foundation::Data> exampleData(std::string_view name, const Foundation::EmbeddedResources& resources) {
    if (name.find('/') != std::string_view::npos) {
        return std::nullopt;
    }
    return bytes(resources, std::string(examplePrefix).append(name));
}

std::optional<Kind> kindOfExample(std::string_view name) {
    // "..disk-space.full" starts at 2, leaving "disk-space.full", whose first piece "disk-space"
    // gives `Kind::diskSpace`. Without a later dot the whole rest is the piece; an empty name or
    // one of dots alone gives none.
    const auto start = name.find_first_not_of('.');
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    const auto rest = name.substr(start);
    const auto first = rest.substr(0, rest.find('.'));
    const auto found = std::ranges::find(exampleKinds, first, &std::pair<std::string_view, Kind>::first);
    if (found == exampleKinds.end()) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace AgentAbilitiesCore::ResultSchemaV2
