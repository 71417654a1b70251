#pragma once

#include <Platform/Core/Error.hpp>
#include <Platform/ModelRuntime/FeatureValue.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Platform::ModelRuntime {

/// A model file that cannot be read, or an input that does not fit the model.
class ModelError : public Core::Error {
public:
    explicit ModelError(std::string message) : message_(std::move(message)) {}
    [[nodiscard]] std::string description() const override { return message_; }

private:
    std::string message_;
};

/// Settings for loading a model; none are needed by the models of this runtime.
struct ModelConfiguration {};

/// A loaded model: its description, and predictions from named features. Predicting changes nothing, so one model
/// may predict on several threads at once.
class Model {
public:
    virtual ~Model() = default;

    [[nodiscard]] virtual const ModelDescription& description() const = 0;
    /// Throws `ModelError` when a declared input is missing or of another type.
    [[nodiscard]] virtual FeatureProvider prediction(const FeatureProvider& input) const = 0;
    /// One call for a whole batch; the outputs in input order.
    [[nodiscard]] virtual std::vector<FeatureProvider> predictions(const std::vector<FeatureProvider>& inputs) const;

    /// A compiled model: the folder "<name>.mlmodelc" holding "model.json".
    [[nodiscard]] static std::shared_ptr<const Model> load(const std::filesystem::path& compiledModel,
                                                           const ModelConfiguration& configuration = {});
    /// A model source "<name>.mlmodel", read and checked in place of a compile step; nothing is written.
    [[nodiscard]] static std::shared_ptr<const Model> loadSource(const std::filesystem::path& source,
                                                                 const ModelConfiguration& configuration = {});
    /// A model from its JSON text: "linear", "nearest_centroid" or "owner_scorer".
    [[nodiscard]] static std::shared_ptr<const Model> fromJSON(std::string_view text);
};

} // namespace Platform::ModelRuntime
