/*
 * Builds prediction models from JSON text and runs them. Loading reads a file, parses it and picks
 * a model class by "kind"; the constructor then checks the fields and fills in the description,
 * and bad content is thrown as ModelError. Predicting looks up the declared inputs by name,
 * computes, and returns a new FeatureProvider. Models are handed out as const and hold no mutable
 * state, so predictions share only data that was fixed at construction.
 */
#include <Platform/ModelRuntime/Model.hpp>

#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/JSONValue.hpp>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <unordered_map>

namespace Platform::ModelRuntime {

using Foundation::JSONArray;
using Foundation::JSONObject;
using Foundation::JSONValue;

std::string FeatureValue::stringValue() const {
    const auto* text = std::get_if<std::string>(&value_);
    return text != nullptr ? *text : std::string();
}

// Names come in the map's ascending order, not in the order they were set.
std::vector<std::string> FeatureProvider::featureNames() const {
    std::vector<std::string> names;
    names.reserve(features_.size());
    for (const auto& [name, value] : features_) {
        names.push_back(name);
    }
    return names;
}

// The map's transparent comparison allows a lookup by view without building a string. The pointer
// leads into the map, so it must not outlive the provider.
const FeatureValue* FeatureProvider::featureValue(std::string_view name) const {
    const auto found = features_.find(name);
    return found != features_.end() ? &found->second : nullptr;
}

void FeatureProvider::set(std::string name, FeatureValue value) {
    features_.insert_or_assign(std::move(name), value);
}

// Runs the inputs one after another; if one throws, the exception leaves here and the outputs
// already computed are lost.
std::vector<FeatureProvider> Model::predictions(const std::vector<FeatureProvider>& inputs) const {
    std::vector<FeatureProvider> outputs;
    outputs.reserve(inputs.size());
    for (const auto& input : inputs) {
        outputs.push_back(prediction(input));
    }
    return outputs;
}

namespace {

// Being noreturn, it lets callers use a pointer or optional right after the check that calls it.
[[noreturn]] void malformed(std::string_view what) {
    throw ModelError("model file: " + std::string(what));
}

// For required fields. The reference leads into `object`, which must outlive it.
const JSONValue& member(const JSONObject& object, std::string_view key) {
    const JSONValue* value = object.find(key);
    if (value == nullptr) {
        malformed("missing \"" + std::string(key) + "\"");
    }
    return *value;
}

double number(const JSONValue& value, std::string_view what) {
    const auto result = value.doubleValue();
    if (!result) {
        malformed(std::string(what) + " is not a number");
    }
    return *result;
}

// Keeps the array's order, which callers rely on to pair values by position. One element that is
// not a number rejects the whole array.
std::vector<double> numbers(const JSONValue& value, std::string_view what) {
    const JSONArray* array = value.arrayValue();
    if (array == nullptr) {
        malformed(std::string(what) + " is not an array");
    }
    std::vector<double> result;
    for (const auto& element : *array) {
        result.push_back(number(element, what));
    }
    return result;
}

std::vector<std::string> texts(const JSONValue& value, std::string_view what) {
    const JSONArray* array = value.arrayValue();
    if (array == nullptr) {
        malformed(std::string(what) + " is not an array");
    }
    std::vector<std::string> result;
    for (const auto& element : *array) {
        const auto* text = element.stringValue();
        if (text == nullptr) {
            malformed(std::string(what) + " holds a non-text");
        }
        result.push_back(*text);
    }
    return result;
}

// An absent flag, or one that is not a boolean, counts as false rather than as an error.
bool flag(const JSONObject& object, std::string_view key) {
    const JSONValue* value = object.find(key);
    return value != nullptr && value->boolValue().value_or(false);
}

MultiArray scalarArray(double value) {
    MultiArray array({1}, ArrayDataType::float64);
    array.set(0, value);
    return array;
}

/// The declared input checked against what the caller gave.
const FeatureValue& input(const FeatureProvider& provider, const FeatureDescription& description) {
    const FeatureValue* value = provider.featureValue(description.name);
    // This type check is why callers may dereference doubleValue() or multiArrayValue() without
    // testing for null. Shape and length are not compared here.
    if (value == nullptr || value->type() != description.type) {
        throw ModelError("input \"" + description.name + "\" is missing or of another type");
    }
    return *value;
}

// Maps 0 to 0.5. For a very negative z the exponential becomes infinite and the result is 0, so no
// special case is needed.
double logistic(double z) {
    return 1 / (1 + std::exp(-z));
}

/// A weighted sum of named scalar inputs, optionally through the logistic function.
class LinearModel final : public Model {
public:
    explicit LinearModel(const JSONObject& file) {
        const auto names = texts(member(file, "inputs"), "inputs");
        weights_ = numbers(member(file, "weights"), "weights");
        // Weights belong to names by position, so unequal counts would leave one without its
        // partner.
        if (weights_.size() != names.size()) {
            malformed("one weight per input");
        }
        // A missing bias is 0, but one that is present and not a number rejects the file.
        bias_ = file.find("bias") ? number(member(file, "bias"), "bias") : 0;
        logistic_ = flag(file, "logistic");
        const JSONValue* output = file.find("output");
        const std::string outputName = output && output->stringValue() ? *output->stringValue() : "prediction";
        // Inputs are declared in the order of the names, so `description_.inputs[i]` goes with
        // `weights_[i]`; prediction depends on that.
        for (const auto& name : names) {
            description_.inputs.push_back({name, FeatureType::double_, std::nullopt});
        }
        description_.outputs.push_back(
            {outputName, FeatureType::multiArray, std::pair{std::vector<std::int64_t>{1}, ArrayDataType::float64}});
    }

    const ModelDescription& description() const override { return description_; }

    FeatureProvider prediction(const FeatureProvider& provider) const override {
        double z = bias_;
        // With weights 2 and -1, bias 0.5 and inputs 3 and 4, z is 0.5 + 6 - 4 = 2.5.
        for (std::size_t index = 0; index < weights_.size(); ++index) {
            z += weights_[index] * *input(provider, description_.inputs[index]).doubleValue();
        }
        FeatureProvider output;
        output.set(description_.outputs[0].name, FeatureValue(scalarArray(logistic_ ? logistic(z) : z)));
        return output;
    }

private:
    ModelDescription description_;
    std::vector<double> weights_;
    double bias_ = 0;
    bool logistic_ = false;
};

/// Euclidean distances from a [1, n] float32 "features" array to each centroid.
class NearestCentroidModel final : public Model {
public:
    explicit NearestCentroidModel(const JSONObject& file) {
        const JSONArray* centroids = member(file, "centroids").arrayValue();
        // At least one centroid must exist, because front() is read below and in prediction, and
        // the nearest index starts at 0.
        if (centroids == nullptr || centroids->empty()) {
            malformed("\"centroids\" must be a non-empty array");
        }
        for (const auto& centroid : *centroids) {
            centroids_.push_back(numbers(centroid, "centroid"));
            if (centroids_.back().size() != centroids_.front().size()) {
                malformed("centroids of one length");
            }
        }
        const auto n = static_cast<std::int64_t>(centroids_.front().size());
        std::vector<std::int64_t> shape{1, n};
        // A declared shape replaces [1, n] in the description only; prediction goes by the
        // centroid length.
        if (const JSONValue* declared = file.find("input_shape")) {
            shape.clear();
            for (const double dimension : numbers(*declared, "input_shape")) {
                // Written as a negated range so that NaN, which fails every comparison, is refused
                // too. The upper bound keeps the cast to an integer in range, and 2.5 fails the
                // trunc test.
                if (!(dimension >= 0 && dimension <= 1e9 && std::trunc(dimension) == dimension)) {
                    malformed("\"input_shape\" holds a dimension that is not a count");
                }
                shape.push_back(static_cast<std::int64_t>(dimension));
            }
        }
        clusterID_ = flag(file, "cluster_id");
        description_.inputs.push_back({"features", FeatureType::multiArray, std::pair{shape, ArrayDataType::float32}});
        description_.outputs.push_back(
            {"distances", FeatureType::multiArray,
             std::pair{std::vector<std::int64_t>{static_cast<std::int64_t>(centroids_.size())},
                       ArrayDataType::float64}});
        if (clusterID_) {
            description_.outputs.push_back(
                {"cluster_id", FeatureType::multiArray, std::pair{std::vector<std::int64_t>{1}, ArrayDataType::int32}});
        }
    }

    const ModelDescription& description() const override { return description_; }

    FeatureProvider prediction(const FeatureProvider& provider) const override {
        const MultiArray& features = *input(provider, description_.inputs[0]).multiArrayValue();
        // Compares the total number of elements, so the loop below never indexes past a centroid.
        if (features.count() != centroids_.front().size()) {
            throw ModelError("input \"features\" has another length");
        }
        MultiArray distances({static_cast<std::int64_t>(centroids_.size())}, ArrayDataType::float64);
        std::size_t nearest = 0;
        for (std::size_t cluster = 0; cluster < centroids_.size(); ++cluster) {
            double sum = 0;
            for (std::size_t index = 0; index < features.count(); ++index) {
                const double difference = features[index] - centroids_[cluster][index];
                sum += difference * difference;
            }
            distances.set(cluster, std::sqrt(sum));
            // The strict comparison keeps the lower index on a tie. For features [3, 4] and
            // centroids [0, 0] and [3, 4] the distances are 5 and 0, so nearest becomes 1.
            if (distances[cluster] < distances[nearest]) {
                nearest = cluster;
            }
        }
        FeatureProvider output;
        output.set("distances", FeatureValue(std::move(distances)));
        if (clusterID_) {
            output.set("cluster_id", FeatureValue(scalarArray(static_cast<double>(nearest))));
        }
        return output;
    }

private:
    ModelDescription description_;
    std::vector<std::vector<double>> centroids_;
    bool clusterID_ = false;
};

/// A logistic score over named doubles, with the most likely owner of an anchor from a prior table.
class OwnerScorerModel final : public Model {
public:
    explicit OwnerScorerModel(const JSONObject& file) : linear_(file) {
        // The linear inputs come first and the two texts last; prediction finds "anchor_hash" by
        // its place from the end, so an input added after them would break that lookup.
        description_.inputs = linear_.description().inputs;
        description_.inputs.push_back({"anchor_hash", FeatureType::string, std::nullopt});
        description_.inputs.push_back({"bundle_id_hash", FeatureType::string, std::nullopt});
        description_.outputs = {
            {"owner_probability", FeatureType::multiArray,
             std::pair{std::vector<std::int64_t>{1}, ArrayDataType::float64}},
            {"prior_top1_bundle_hash", FeatureType::string, std::nullopt},
            {"prior_top1_score", FeatureType::double_, std::nullopt},
        };
        // The table is optional; without it every anchor is unknown. When present, each entry must
        // be complete, or the whole file is rejected.
        if (const JSONValue* priors = file.find("priors")) {
            const JSONObject* table = priors->objectValue();
            if (table == nullptr) {
                malformed("\"priors\" is not an object");
            }
            for (const auto& [anchor, entry] : *table) {
                const JSONObject* fields = entry.objectValue();
                if (fields == nullptr || member(*fields, "bundle_hash").stringValue() == nullptr) {
                    malformed("a prior needs \"bundle_hash\" and \"score\"");
                }
                priors_.emplace(anchor, std::pair{*member(*fields, "bundle_hash").stringValue(),
                                                  number(member(*fields, "score"), "score")});
            }
        }
    }

    const ModelDescription& description() const override { return description_; }

    FeatureProvider prediction(const FeatureProvider& provider) const override {
        // Checks all declared inputs up front, because the linear part looks only at its own
        // numbers and would not notice a missing text.
        for (const auto& declared : description_.inputs) {
            (void)input(provider, declared);
        }
        // Starts from the linear output, which already holds the probability, and adds the two
        // prior values to it.
        FeatureProvider output = linear_.prediction(provider);
        const auto prior =
            priors_.find(input(provider, description_.inputs[description_.inputs.size() - 2]).stringValue());
        // An anchor without a prior still yields both outputs, as an empty text and a score of 0.
        output.set("prior_top1_bundle_hash", FeatureValue(prior != priors_.end() ? prior->second.first : ""));
        output.set("prior_top1_score", FeatureValue(prior != priors_.end() ? prior->second.second : 0.0));
        return output;
    }

private:
    LinearModel linear_;
    ModelDescription description_;
    std::unordered_map<std::string, std::pair<std::string, double>> priors_;
};

// Reads the bytes as they are: binary mode leaves line ends alone, and stream buffer iterators do
// not skip white space.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw ModelError("cannot read " + path.string());
    }
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace

std::shared_ptr<const Model> Model::fromJSON(std::string_view text) {
    JSONValue root;
    // Parser errors are rethrown as ModelError, so callers see bad JSON and bad fields as the same
    // type.
    try {
        root = Foundation::JSONReader::read(text);
    } catch (const Core::Error& error) {
        malformed(error.description());
    }
    const JSONObject* file = root.objectValue();
    if (file == nullptr) {
        malformed("not an object");
    }
    // A missing "kind" throws here; one that is not a text gives null and falls through to the
    // error at the end.
    const auto* kind = member(*file, "kind").stringValue();
    if (kind != nullptr && *kind == "linear") {
        return std::make_shared<LinearModel>(*file);
    }
    if (kind != nullptr && *kind == "nearest_centroid") {
        return std::make_shared<NearestCentroidModel>(*file);
    }
    if (kind != nullptr && *kind == "owner_scorer") {
        // The owner score is always a probability.
        JSONObject scorer = *file;
        // Set on a copy, since the parsed object is const, and replacing whatever the file said.
        // The name must equal the first output that OwnerScorerModel declares, because the linear
        // part stores its result under it.
        scorer.slot("logistic") = JSONValue(true);
        scorer.slot("output") = JSONValue(std::string("owner_probability"));
        return std::make_shared<OwnerScorerModel>(scorer);
    }
    malformed("unknown \"kind\"");
}

// Takes the model's folder, while loadSource takes the JSON file itself; from there both follow
// the same path.
std::shared_ptr<const Model> Model::load(const std::filesystem::path& compiledModel, const ModelConfiguration&) {
    return fromJSON(readAll(compiledModel / "model.json"));
}

std::shared_ptr<const Model> Model::loadSource(const std::filesystem::path& source, const ModelConfiguration&) {
    return fromJSON(readAll(source));
}

} // namespace Platform::ModelRuntime
