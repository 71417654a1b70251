#include <Platform/ModelRuntime/Model.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Platform::ModelRuntime;

FeatureProvider doubles(std::vector<std::pair<std::string, double>> values) {
    FeatureProvider provider;
    for (auto& [name, value] : values) {
        provider.set(name, FeatureValue(value));
    }
    return provider;
}

double first(const FeatureProvider& output, std::string_view name) {
    return (*output.featureValue(name)->multiArrayValue())[0];
}

TEST(ModelRuntime, LinearModels) {
    const auto plain = Model::fromJSON(R"({"kind": "linear", "inputs": ["a", "b"], "weights": [2, -1], "bias": 0.5})");
    ASSERT_EQ(plain->description().inputs.size(), 2u);
    EXPECT_EQ(plain->description().inputs[1].name, "b");
    EXPECT_EQ(plain->description().outputs[0].name, "prediction");
    EXPECT_DOUBLE_EQ(first(plain->prediction(doubles({{"a", 3}, {"b", 1}})), "prediction"), 5.5);

    const auto logistic =
        Model::fromJSON(R"({"kind": "linear", "inputs": ["a"], "weights": [1], "logistic": true, "output": "p"})");
    EXPECT_DOUBLE_EQ(first(logistic->prediction(doubles({{"a", 0}})), "p"), 0.5);
    const auto batch = logistic->predictions({doubles({{"a", 0}}), doubles({{"a", 100}})});
    ASSERT_EQ(batch.size(), 2u);
    EXPECT_NEAR(first(batch[1], "p"), 1.0, 1e-12);

    EXPECT_THROW((void)plain->prediction(doubles({{"a", 3}})), ModelError);
    FeatureProvider wrongType = doubles({{"a", 3}});
    wrongType.set("b", FeatureValue(std::string("1")));
    EXPECT_THROW((void)plain->prediction(wrongType), ModelError);
}

TEST(ModelRuntime, NearestCentroidModels) {
    const auto model =
        Model::fromJSON(R"({"kind": "nearest_centroid", "centroids": [[0, 0], [3, 4]], "cluster_id": true})");
    const auto& input = model->description().inputs.at(0);
    EXPECT_EQ(input.name, "features");
    EXPECT_EQ(input.multiArrayConstraint->first, (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(input.multiArrayConstraint->second, ArrayDataType::float32);
    MultiArray features({1, 2}, ArrayDataType::float32);
    features.set(0, 3);
    features.set(1, 4);
    FeatureProvider provider;
    provider.set("features", FeatureValue(features));
    const auto output = model->prediction(provider);
    const MultiArray& distances = *output.featureValue("distances")->multiArrayValue();
    ASSERT_EQ(distances.count(), 2u);
    EXPECT_DOUBLE_EQ(distances[0], 5);
    EXPECT_DOUBLE_EQ(distances[1], 0);
    EXPECT_EQ(first(output, "cluster_id"), 1);

    const auto flat = Model::fromJSON(R"({"kind": "nearest_centroid", "centroids": [[1]], "input_shape": [1]})");
    EXPECT_EQ(flat->description().inputs[0].multiArrayConstraint->first, std::vector<std::int64_t>{1});
    EXPECT_EQ(flat->description().outputs.size(), 1u);
}

TEST(ModelRuntime, OwnerScorerModels) {
    const auto model = Model::fromJSON(R"({"kind": "owner_scorer", "inputs": ["x"], "weights": [1],
        "priors": {"anchor": {"bundle_hash": "b", "score": 0.25}}})");
    EXPECT_EQ(model->description().inputs.size(), 3u);
    FeatureProvider input = doubles({{"x", 0}});
    input.set("anchor_hash", FeatureValue(std::string("anchor")));
    input.set("bundle_id_hash", FeatureValue(std::string("b")));
    const auto output = model->prediction(input);
    EXPECT_DOUBLE_EQ(first(output, "owner_probability"), 0.5);
    EXPECT_EQ(output.featureValue("prior_top1_bundle_hash")->stringValue(), "b");
    EXPECT_EQ(*output.featureValue("prior_top1_score")->doubleValue(), 0.25);
    input.set("anchor_hash", FeatureValue(std::string("elsewhere")));
    EXPECT_EQ(*model->prediction(input).featureValue("prior_top1_score")->doubleValue(), 0.0);
}

TEST(ModelRuntime, RefusesMalformedFiles) {
    const char* files[] = {
        "",
        "[]",
        R"({"kind": "tree"})",
        R"({"inputs": []})",
        R"({"kind": "linear", "inputs": ["a"], "weights": []})",
        R"({"kind": "linear", "inputs": [1], "weights": [1]})",
        R"({"kind": "nearest_centroid", "centroids": []})",
        R"({"kind": "nearest_centroid", "centroids": [[1, 2], [1]]})",
        R"({"kind": "nearest_centroid", "centroids": [[1]], "input_shape": [1e300]})",
        R"({"kind": "owner_scorer", "inputs": [], "weights": [], "priors": {"a": {"score": 1}}})",
    };
    for (const char* file : files) {
        EXPECT_THROW((void)Model::fromJSON(file), ModelError) << file;
    }
    EXPECT_THROW((void)Model::load("/nonexistent/cold.mlmodelc"), ModelError);
}

TEST(ModelRuntime, MultiArraysKeepTheirElementPrecision) {
    MultiArray floats({2, 0}, ArrayDataType::float32);
    EXPECT_EQ(floats.count(), 0u);
    MultiArray single({1}, ArrayDataType::float32);
    single.set(0, 0.1);
    EXPECT_EQ(single[0], static_cast<double>(0.1f));
    MultiArray ints({1}, ArrayDataType::int32);
    ints.set(0, -2.7);
    EXPECT_EQ(ints[0], -2);
}

} // namespace
