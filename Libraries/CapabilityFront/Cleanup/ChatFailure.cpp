#include <CapabilityFront/Cleanup/ChatFailure.hpp>

namespace CapabilityFront::ChatFailure {

using AgentAbilitiesCore::CapabilityFailure;
using AgentAbilitiesCore::CapabilityFailureData;
using AgentAbilitiesCore::CapabilityJSON;
using Platform::Foundation::JSONArray;
using Platform::Foundation::JSONObject;

namespace {

CapabilityJSON strings(const std::vector<std::string>& values) {
    JSONArray array;
    array.reserve(values.size());
    for (const auto& value : values) {
        array.emplace_back(value);
    }
    return CapabilityJSON(std::move(array));
}

} // namespace

CapabilityFailure filterNotInModule(const CleanupTreeFilter& filter, const CleanupTreeFilter::AllowedMap& allowed) {
    JSONObject byKey;
    for (const auto& [key, values] : allowed) {
        byKey.slot(Platform::Foundation::rawValue(key)) = AgentAbilitiesCore::CleanupFilterVocabulary::isSwitch(key)
                                                              ? CapabilityJSON(JSONArray{CapabilityJSON(true)})
                                                              : strings(values);
    }
    std::map<std::string, CapabilityJSON> data{{"filter", filter.json()},
                                               {"allowed", CapabilityJSON(std::move(byKey))}};
    return CapabilityFailure::withData(CapabilityFailure::invalidInput("filter", "filter_not_in_module"),
                                       CapabilityFailureData{"filter_not_in_module", std::move(data)});
}

CapabilityFailure badArgument(const std::string& field, const std::optional<std::vector<std::string>>& allowed,
                              const std::optional<std::string>& rule) {
    std::map<std::string, CapabilityJSON> data{{"field", CapabilityJSON(field)}};
    if (allowed) {
        data.emplace("allowed", strings(*allowed));
    }
    if (rule) {
        data.emplace("rule", CapabilityJSON(*rule));
    }
    return CapabilityFailure::withData(CapabilityFailure::invalidInput(field, "bad_argument"),
                                       CapabilityFailureData{"bad_argument", std::move(data)});
}

const CapabilityFailure& moduleMissing() {
    static const auto failure = CapabilityFailure::withData(CapabilityFailure::unavailable("module_missing", false),
                                                            CapabilityFailureData{"module_missing", {}});
    return failure;
}

} // namespace CapabilityFront::ChatFailure
