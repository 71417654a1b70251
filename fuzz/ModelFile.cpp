// Model files: only `ModelError` escapes a load, and a loaded model predicts from inputs of its declared types.
#include "FuzzCheck.hpp"

#include <Platform/ModelRuntime/Model.hpp>

using namespace Platform::ModelRuntime;

// The loaded model's own description drives the run: it names the inputs to fill and the outputs
// to expect.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::shared_ptr<const Model> model;
    try {
        // Any other exception type passes the handler and ends the run as a failure.
        model = Model::fromJSON(RuvoFuzz::text(data, size));
    } catch (const ModelError&) {
        return 0;
    }
    FeatureProvider input;
    for (const auto& declared : model->description().inputs) {
        // Each type gets a fixed value, so the outcome depends on the model's bytes alone.
        switch (declared.type) {
        case FeatureType::double_:
            input.set(declared.name, FeatureValue(1.0));
            break;
        case FeatureType::int64:
            input.set(declared.name, FeatureValue(std::int64_t{1}));
            break;
        case FeatureType::string:
            input.set(declared.name, FeatureValue(std::string("x")));
            break;
        case FeatureType::multiArray: {
            // The product is kept as a double because an integer could wrap: two dimensions of
            // 2^32 would give 0 in 64 bits and slip under the limit.
            double elements = 1;
            for (const auto dimension : declared.multiArrayConstraint->first) {
                elements *= static_cast<double>(dimension);
            }
            // This must come before the array is built. A 64 by 64 shape gives 4096 and goes on;
            // 64 by 65 ends the run without a prediction.
            if (elements > 4096) {
                return 0; // a shape this large is the model's to declare, not ours to fill here
            }
            MultiArray array(declared.multiArrayConstraint->first, declared.multiArrayConstraint->second);
            input.set(declared.name, FeatureValue(std::move(array)));
            break;
        }
        }
    }
    try {
        const auto output = model->prediction(input);
        for (const auto& declared : model->description().outputs) {
            // Refusing to predict is accepted, but a prediction that returns must hold every
            // declared output.
            RUVO_FUZZ_CHECK(output.featureValue(declared.name) != nullptr);
        }
    } catch (const ModelError&) {
    }
    return 0;
}
