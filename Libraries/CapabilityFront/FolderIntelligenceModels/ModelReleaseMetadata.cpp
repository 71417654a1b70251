/*
 * Reads the release metadata that accompanies the folder models and offers it as typed, comparable
 * values. load picks a bundle and reads the file's bytes; read strips comments and trailing commas
 * and passes the rest to the JSON decoder, which descends through the nested decode functions.
 * metadata then looks up one model's entry by the asset's raw value. Missing files and missing
 * entries throw modelNotBundled, while malformed content surfaces as an error from decoding.
 */
#include <CapabilityFront/FolderIntelligenceModels/ModelReleaseMetadata.hpp>

#include <CapabilityFront/FolderIntelligenceModels/FolderIntelligenceError.hpp>
#include <CapabilityFront/FolderIntelligenceModels/ModelBundleLocator.hpp>
#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/Foundation/JSONDecoder.hpp>
#include <Platform/Foundation/ValueEquality.hpp>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

namespace CapabilityFront {

using Platform::Foundation::Bundle;
using Platform::Foundation::Decoder;
using Platform::Foundation::valuesEqual;

ModelReleaseMetadata::FeatureConstruction::Band::Band(std::string label, std::int64_t lo,
                                                      std::optional<std::int64_t> hi)
    : label_(std::move(label)), lo_(lo), hi_(std::move(hi)) {}

// Fields here and in the types below are compared through valuesEqual rather than ==, so that
// helper alone decides what equality means for doubles, optionals and containers. A new field must
// be added to its type's comparison by hand.
bool operator==(const ModelReleaseMetadata::FeatureConstruction::Band& a,
                const ModelReleaseMetadata::FeatureConstruction::Band& b) {
    return valuesEqual(a.label_, b.label_) && valuesEqual(a.lo_, b.lo_) && valuesEqual(a.hi_, b.hi_);
}

ModelReleaseMetadata::FeatureConstruction::FeatureConstruction(std::int64_t bucketSeconds, std::vector<Band> bands,
                                                               std::vector<std::int64_t> regularityWindowsSeconds,
                                                               std::int64_t retentionDays)
    : bucketSeconds_(bucketSeconds), bands_(std::move(bands)),
      regularityWindowsSeconds_(std::move(regularityWindowsSeconds)), retentionDays_(retentionDays) {}

bool operator==(const ModelReleaseMetadata::FeatureConstruction& a,
                const ModelReleaseMetadata::FeatureConstruction& b) {
    return valuesEqual(a.bucketSeconds_, b.bucketSeconds_) && valuesEqual(a.bands_, b.bands_) &&
           valuesEqual(a.regularityWindowsSeconds_, b.regularityWindowsSeconds_) &&
           valuesEqual(a.retentionDays_, b.retentionDays_);
}

ModelReleaseMetadata::LineageDeviceContract::LineageDeviceContract(std::vector<std::string> inputs, double tauStrong,
                                                                   double rho, bool calibrationFallback,
                                                                   bool rhoFallback, std::string systemSentinel)
    : inputs_(std::move(inputs)), tauStrong_(tauStrong), rho_(rho), calibrationFallback_(calibrationFallback),
      rhoFallback_(rhoFallback), systemSentinel_(std::move(systemSentinel)) {}

bool operator==(const ModelReleaseMetadata::LineageDeviceContract& a,
                const ModelReleaseMetadata::LineageDeviceContract& b) {
    return valuesEqual(a.inputs_, b.inputs_) && valuesEqual(a.tauStrong_, b.tauStrong_) &&
           valuesEqual(a.rho_, b.rho_) && valuesEqual(a.calibrationFallback_, b.calibrationFallback_) &&
           valuesEqual(a.rhoFallback_, b.rhoFallback_) && valuesEqual(a.systemSentinel_, b.systemSentinel_);
}

ModelReleaseMetadata::ModelMetadata::ModelMetadata(std::vector<std::string> featureNames,
                                                   FeatureConstruction featureConstruction, std::string sha256,
                                                   std::optional<std::vector<std::string>> templateNames,
                                                   std::optional<LineageDeviceContract> deviceContract)
    : featureNames_(std::move(featureNames)), featureConstruction_(std::move(featureConstruction)),
      sha256_(std::move(sha256)), templateNames_(std::move(templateNames)), deviceContract_(std::move(deviceContract)) {
}

bool operator==(const ModelReleaseMetadata::ModelMetadata& a, const ModelReleaseMetadata::ModelMetadata& b) {
    return valuesEqual(a.featureNames_, b.featureNames_) &&
           valuesEqual(a.featureConstruction_, b.featureConstruction_) && valuesEqual(a.sha256_, b.sha256_) &&
           valuesEqual(a.templateNames_, b.templateNames_) && valuesEqual(a.deviceContract_, b.deviceContract_);
}

ModelReleaseMetadata::ModelReleaseMetadata(std::string tag, std::map<std::string, ModelMetadata> models)
    : tag_(std::move(tag)), models_(std::move(models)) {}

bool operator==(const ModelReleaseMetadata& a, const ModelReleaseMetadata& b) {
    return valuesEqual(a.tag_, b.tag_) && valuesEqual(a.models_, b.models_);
}

namespace {

/// Comments ("//" to the line end, "/* */") become spaces and commas before "}" or "]" are dropped, both outside
/// strings; everything else is left for the JSON reader, which refuses the other JSON5 forms. An unterminated block
/// comment is kept, so the reader fails on it.
std::string withoutCommentsAndTrailingCommas(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    bool inString = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (inString) {
            plain += c;
            // An escaped character is copied together with its backslash, so an escaped quote does
            // not end the string and a "//" later in it stays text.
            if (c == '\\' && at + 1 < text.size()) {
                plain += text[++at];
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
            plain += c;
        } else if (c == '/' && at + 1 < text.size() && text[at + 1] == '/') {
            // Stops on the newline, which the loop's own increment then skips; the line below puts
            // one back, also when the text ends inside the comment.
            while (at < text.size() && text[at] != '\n') {
                ++at;
            }
            plain += '\n';
        } else if (c == '/' && at + 1 < text.size() && text[at + 1] == '*') {
            const auto end = text.find("*/", at + 2);
            if (end == std::string_view::npos) {
                plain.append(text.substr(at));
                break;
            }
            plain += ' ';
            // Lands on the closing slash; the loop's increment then moves past it.
            at = end + 1;
        } else {
            plain += c;
        }
    }
    std::string result;
    result.reserve(plain.size());
    // The first pass can end inside an unterminated string, so the state has to be reset before
    // the second.
    inString = false;
    for (std::size_t at = 0; at < plain.size(); ++at) {
        const char c = plain[at];
        if (inString) {
            if (c == '\\' && at + 1 < plain.size()) {
                result += c;
                result += plain[++at];
                continue;
            }
            // The closing quote ends the string and is still copied at the bottom of the loop.
            inString = c != '"';
        } else if (c == '"') {
            inString = true;
        } else if (c == ',') {
            // Looks ahead without moving the main position, so the whitespace after a dropped
            // comma is still copied. A comma followed by anything but a closing bracket is kept.
            auto next = at + 1;
            while (next < plain.size() &&
                   (plain[next] == ' ' || plain[next] == '\t' || plain[next] == '\n' || plain[next] == '\r')) {
                ++next;
            }
            if (next < plain.size() && (plain[next] == '}' || plain[next] == ']')) {
                continue;
            }
        }
        result += c;
    }
    return result;
}

// Takes only the name from each entry of "template_matches"; the entry's other keys are not read.
struct TemplateMatch {
    std::string name;
    static TemplateMatch decode(const Decoder& decoder) { return {decoder.container().decode<std::string>("name")}; }
};

} // namespace

ModelReleaseMetadata::FeatureConstruction::Band
ModelReleaseMetadata::FeatureConstruction::Band::decode(const Decoder& decoder) {
    // A band is written as an array, not an object, so the elements must be read in this order,
    // one statement each.
    auto elements = decoder.unkeyedContainer();
    auto label = elements.decode<std::string>();
    const auto lo = elements.decode<std::int64_t>();
    std::optional<std::int64_t> hi;
    // The upper bound may be left out or null: ["x", 5] and ["x", 5, null] both give no bound,
    // while ["x", 5, 9] gives 9. The end check comes first so that nothing is read past the last
    // element.
    if (!elements.isAtEnd() && !elements.decodeNil()) {
        hi = elements.decode<std::int64_t>();
    }
    return Band(std::move(label), lo, hi);
}

ModelReleaseMetadata::FeatureConstruction ModelReleaseMetadata::FeatureConstruction::decode(const Decoder& decoder) {
    const auto keys = decoder.container();
    // C++ leaves the evaluation order of these arguments open. That is harmless for lookups by
    // key, but when several keys are bad, which one is reported is not fixed.
    return FeatureConstruction(keys.decode<std::int64_t>("bucket_seconds"), keys.decode<std::vector<Band>>("bands"),
                               keys.decode<std::vector<std::int64_t>>("regularity_windows_seconds"),
                               keys.decode<std::int64_t>("retention_days"));
}

ModelReleaseMetadata::LineageDeviceContract
ModelReleaseMetadata::LineageDeviceContract::decode(const Decoder& decoder) {
    const auto keys = decoder.container();
    return LineageDeviceContract(keys.decode<std::vector<std::string>>("inputs"), keys.decode<double>("tau_strong"),
                                 keys.decode<double>("rho"), keys.decode<bool>("calibration_fallback"),
                                 keys.decode<bool>("rho_fallback"),
                                 keys.nestedContainer("hashing").decode<std::string>("system_sentinel"));
}

ModelReleaseMetadata::ModelMetadata ModelReleaseMetadata::ModelMetadata::decode(const Decoder& decoder) {
    const auto keys = decoder.container();
    std::optional<std::vector<std::string>> templateNames;
    // "metrics" of any other kind than an object is ignored; a malformed "template_matches" inside one is not.
    std::optional<Platform::Foundation::KeyedDecodingContainer> metrics;
    if (keys.contains("metrics")) {
        // The try covers only the opening of the object. Moving the read of "template_matches"
        // inside it would silence errors in the entries too.
        try {
            metrics.emplace(keys.nestedContainer("metrics"));
        } catch (const Platform::Foundation::DecodingError&) {
        }
    }
    if (metrics) {
        if (const auto matches = metrics->decodeIfPresent<std::vector<TemplateMatch>>("template_matches")) {
            // Created before the loop so that an empty list gives a present but empty value,
            // distinct from no list at all.
            templateNames.emplace();
            for (const auto& match : *matches) {
                templateNames->push_back(match.name);
            }
        }
    }
    // The first three keys are required; "device_contract" may be absent, which leaves the
    // contract empty.
    return ModelMetadata(keys.decode<std::vector<std::string>>("feature_names"),
                         keys.decode<FeatureConstruction>("feature_construction"), keys.decode<std::string>("sha256"),
                         std::move(templateNames), keys.decodeIfPresent<LineageDeviceContract>("device_contract"));
}

// Entries are kept under whatever names the file uses; one that matches no asset's raw value is
// stored but never found by metadata.
ModelReleaseMetadata ModelReleaseMetadata::decode(const Decoder& decoder) {
    const auto keys = decoder.container();
    return ModelReleaseMetadata(keys.decode<std::string>("tag"),
                                keys.decode<std::map<std::string, ModelMetadata>>("models"));
}

ModelReleaseMetadata ModelReleaseMetadata::read(std::string_view text) {
    return Platform::Foundation::JSONDecoder().decode<ModelReleaseMetadata>(withoutCommentsAndTrailingCommas(text));
}

ModelReleaseMetadata ModelReleaseMetadata::load(const std::optional<Bundle>& from, const Bundle& main) {
    // A given bundle is final, even if it lacks the file. Without one, the main bundle is used if
    // it has the file, and only then does the search run, which can throw by itself.
    const Bundle bundle = from ? *from : main.path("release_metadata", "json") ? main : locateModelBundle(main);
    const auto path = bundle.path("release_metadata", "json");
    if (!path) {
        throw FolderIntelligenceError::modelNotBundled("release_metadata");
    }
    // Binary mode hands the decoder the bytes as stored, without newline translation.
    std::ifstream file(*path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that could not be opened is in a failed state without having reached its end, so it
    // is reported here instead of being decoded as empty text.
    if (!file && !file.eof()) {
        throw std::filesystem::filesystem_error("cannot read the release metadata", *path,
                                                std::error_code(errno, std::generic_category()));
    }
    return read(text);
}

// The reference points into this object's map, so it must not outlive the metadata it came from.
const ModelReleaseMetadata::ModelMetadata& ModelReleaseMetadata::metadata(FolderIntelligenceModelAsset asset) const {
    const auto entry = models_.find(std::string(rawValue(asset)));
    if (entry == models_.end()) {
        throw FolderIntelligenceError::modelNotBundled(std::string(rawValue(asset)));
    }
    return entry->second;
}

} // namespace CapabilityFront
