#pragma once

#include <CapabilityFront/FolderIntelligenceModels/FolderIntelligenceModelAsset.hpp>
#include <Platform/Foundation/Bundle.hpp>
#include <Platform/Foundation/Decoder.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CapabilityFront {

/// The description of one release of the folder models.
class ModelReleaseMetadata {
public:
    /// How the model's features were built.
    class FeatureConstruction {
    public:
        /// One activity band, written in the file as [label, lo, hi].
        class Band {
        public:
            static Band decode(const Platform::Foundation::Decoder& decoder);

            Band(std::string label, std::int64_t lo, std::optional<std::int64_t> hi);

            [[nodiscard]] const std::string& label() const { return label_; }
            [[nodiscard]] std::int64_t lo() const { return lo_; }
            /// Absent for an open band.
            [[nodiscard]] const std::optional<std::int64_t>& hi() const { return hi_; }

            friend bool operator==(const Band& a, const Band& b);

        private:
            std::string label_;
            std::int64_t lo_;
            std::optional<std::int64_t> hi_;
        };
        static FeatureConstruction decode(const Platform::Foundation::Decoder& decoder);

        FeatureConstruction(std::int64_t bucketSeconds, std::vector<Band> bands,
                            std::vector<std::int64_t> regularityWindowsSeconds, std::int64_t retentionDays);

        [[nodiscard]] std::int64_t bucketSeconds() const { return bucketSeconds_; }
        [[nodiscard]] const std::vector<Band>& bands() const { return bands_; }
        [[nodiscard]] const std::vector<std::int64_t>& regularityWindowsSeconds() const {
            return regularityWindowsSeconds_;
        }
        [[nodiscard]] std::int64_t retentionDays() const { return retentionDays_; }

        friend bool operator==(const FeatureConstruction& a, const FeatureConstruction& b);

    private:
        std::int64_t bucketSeconds_;
        std::vector<Band> bands_;
        std::vector<std::int64_t> regularityWindowsSeconds_;
        std::int64_t retentionDays_;
    };

    /// The lineage model's inputs, thresholds, fallbacks and system sentinel.
    class LineageDeviceContract {
    public:
        static LineageDeviceContract decode(const Platform::Foundation::Decoder& decoder);

        LineageDeviceContract(std::vector<std::string> inputs, double tauStrong, double rho, bool calibrationFallback,
                              bool rhoFallback, std::string systemSentinel);

        [[nodiscard]] const std::vector<std::string>& inputs() const { return inputs_; }
        [[nodiscard]] double tauStrong() const { return tauStrong_; }
        [[nodiscard]] double rho() const { return rho_; }
        [[nodiscard]] bool calibrationFallback() const { return calibrationFallback_; }
        [[nodiscard]] bool rhoFallback() const { return rhoFallback_; }
        [[nodiscard]] const std::string& systemSentinel() const { return systemSentinel_; }

        friend bool operator==(const LineageDeviceContract& a, const LineageDeviceContract& b);

    private:
        std::vector<std::string> inputs_;
        double tauStrong_;
        double rho_;
        bool calibrationFallback_;
        bool rhoFallback_;
        std::string systemSentinel_;
    };

    /// One model's entry.
    class ModelMetadata {
    public:
        static ModelMetadata decode(const Platform::Foundation::Decoder& decoder);

        ModelMetadata(std::vector<std::string> featureNames, FeatureConstruction featureConstruction,
                      std::string sha256, std::optional<std::vector<std::string>> templateNames,
                      std::optional<LineageDeviceContract> deviceContract);

        /// The model's input feature names, in input order.
        [[nodiscard]] const std::vector<std::string>& featureNames() const { return featureNames_; }
        [[nodiscard]] const FeatureConstruction& featureConstruction() const { return featureConstruction_; }
        [[nodiscard]] const std::string& sha256() const { return sha256_; }
        /// The archetype template names; name i belongs to cluster i.
        [[nodiscard]] const std::optional<std::vector<std::string>>& templateNames() const { return templateNames_; }
        /// The lineage model's contract.
        [[nodiscard]] const std::optional<LineageDeviceContract>& deviceContract() const { return deviceContract_; }

        friend bool operator==(const ModelMetadata& a, const ModelMetadata& b);

    private:
        std::vector<std::string> featureNames_;
        FeatureConstruction featureConstruction_;
        std::string sha256_;
        std::optional<std::vector<std::string>> templateNames_;
        std::optional<LineageDeviceContract> deviceContract_;
    };

    /// The release file "release_metadata.json" of the given bundle; without one, of the main bundle when it holds
    /// the file, else of the model bundle found from the main bundle.
    [[nodiscard]] static ModelReleaseMetadata load(const std::optional<Platform::Foundation::Bundle>& from,
                                                   const Platform::Foundation::Bundle& main);
    /// Reads the file's text: strict JSON, or JSON with comments and trailing commas.
    [[nodiscard]] static ModelReleaseMetadata read(std::string_view text);
    static ModelReleaseMetadata decode(const Platform::Foundation::Decoder& decoder);

    /// The entry of one model; `modelNotBundled` with the asset's name when the release lacks it.
    [[nodiscard]] const ModelMetadata& metadata(FolderIntelligenceModelAsset asset) const;

    ModelReleaseMetadata(std::string tag, std::map<std::string, ModelMetadata> models);

    /// The release tag.
    [[nodiscard]] const std::string& tag() const { return tag_; }
    /// By model key.
    [[nodiscard]] const std::map<std::string, ModelMetadata>& models() const { return models_; }

    friend bool operator==(const ModelReleaseMetadata& a, const ModelReleaseMetadata& b);

private:
    std::string tag_;
    std::map<std::string, ModelMetadata> models_;
};

} // namespace CapabilityFront
