#pragma once

#include <Platform/ModelRuntime/Model.hpp>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace CapabilityFront {

/// One loaded model bound to a typed input and output. Copies share the model; nothing in a task changes.
template <typename Input, typename Output> class MLTask {
public:
    using Encoder = std::function<Platform::ModelRuntime::FeatureProvider(const Input&)>;
    using Decoder = std::function<Output(const Platform::ModelRuntime::FeatureProvider&)>;

    MLTask(std::shared_ptr<const Platform::ModelRuntime::Model> model, Encoder encodeInput, Decoder decodeOutput)
        : model_(std::move(model)), encodeInput_(std::move(encodeInput)), decodeOutput_(std::move(decodeOutput)) {}

    [[nodiscard]] const std::shared_ptr<const Platform::ModelRuntime::Model>& model() const { return model_; }

    [[nodiscard]] Output run(const Input& input) const {
        return decodeOutput_(model_->prediction(encodeInput_(input)));
    }

    /// One batch call to the model; an empty list never reaches it, and the first failure returns nothing.
    [[nodiscard]] std::vector<Output> runBatch(const std::vector<Input>& inputs) const {
        if (inputs.empty()) {
            return {};
        }
        std::vector<Platform::ModelRuntime::FeatureProvider> providers;
        providers.reserve(inputs.size());
        for (const auto& input : inputs) {
            providers.push_back(encodeInput_(input));
        }
        const auto results = model_->predictions(providers);
        std::vector<Output> outputs;
        outputs.reserve(results.size());
        for (const auto& result : results) {
            outputs.push_back(decodeOutput_(result));
        }
        return outputs;
    }

    /// The same model and encoder; the transform runs after this task's decoder.
    template <typename Transform> [[nodiscard]] auto mapOutput(Transform transform) const {
        using Mapped = std::invoke_result_t<Transform, Output>;
        return MLTask<Input, Mapped>(model_, encodeInput_, [decode = decodeOutput_, transform](const auto& provider) {
            return transform(decode(provider));
        });
    }

private:
    std::shared_ptr<const Platform::ModelRuntime::Model> model_;
    Encoder encodeInput_;
    Decoder decodeOutput_;
};

} // namespace CapabilityFront
