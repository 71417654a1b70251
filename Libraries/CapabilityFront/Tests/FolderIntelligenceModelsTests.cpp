/*
 * Runs the cold, archetype and lineage tasks against a fake model with a scripted answer, then
 * against a toy bundle on disk. Each fake is given a description, from which the task takes the
 * inputs it requires, and an output, from which the task decodes a typed result. The tests look at
 * both sides of that path: what reached the model, and which error names the feature that was
 * wrong. The last test builds its own bundle folder to show how the loader picks a model file.
 */
#include <CapabilityFront/FolderIntelligenceModels/FolderIntelligenceError.hpp>
#include <CapabilityFront/FolderIntelligenceModels/FolderIntelligenceModels.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include <unistd.h>

namespace {

using namespace CapabilityFront;
using namespace CapabilityFront::FolderIntelligenceModels;
using Platform::Foundation::Bundle;
using namespace Platform::ModelRuntime;

// Resolved from the directory macro set by the build, so the tests find the fixture from whatever
// working directory they run in.
const std::filesystem::path toyBundle = std::filesystem::path(RUVO_TEST_DIR) / "Fixtures/ModelBundle";

// Runs the body and hands back the error it throws, so a test can compare the whole error value
// and not only its type. An exception of another type passes through and fails the test by itself.
template <typename Body> FolderIntelligenceError folderError(Body body) {
    try {
        body();
    } catch (const FolderIntelligenceError& error) {
        return error;
    }
    // A body that throws nothing is recorded as a failure here. The value returned after it only
    // satisfies the return type; no test expects a model named "none", so the caller's comparison
    // fails too.
    ADD_FAILURE() << "no FolderIntelligenceError";
    return FolderIntelligenceError::modelNotBundled("none");
}

// Makes a one-dimensional float64 array: three values give the shape {3}, and an empty list gives
// the shape {0}, an array that is present but has no elements. The decoding tests need that
// difference between an empty feature and a missing one.
MultiArray array(std::vector<double> values) {
    MultiArray result({static_cast<std::int64_t>(values.size())}, ArrayDataType::float64);
    for (std::size_t index = 0; index < values.size(); ++index) {
        result.set(index, values[index]);
    }
    return result;
}

/// A model that declares what it is told and answers every prediction with one fixed output, counting its calls.
class FakeModel final : public Model {
public:
    FakeModel(ModelDescription description, FeatureProvider output)
        : description_(std::move(description)), output_(std::move(output)) {}

    const ModelDescription& description() const override { return description_; }
    FeatureProvider prediction(const FeatureProvider& input) const override {
        // Counted before answering. A refusal that leaves the count at 0 therefore proves that the
        // task checked its input before it reached the model.
        ++calls;
        lastInput = input;
        return output_;
    }
    // A whole batch counts as one call whatever its size, which lets a test tell one batch
    // prediction from a loop of single ones. It leaves lastInput alone, so that field holds the
    // input of the latest single prediction.
    std::vector<FeatureProvider> predictions(const std::vector<FeatureProvider>& inputs) const override {
        ++calls;
        return std::vector<FeatureProvider>(inputs.size(), output_);
    }

    // Mutable because the prediction methods of the interface are const.
    mutable std::atomic<int> calls = 0;
    mutable FeatureProvider lastInput;

private:
    ModelDescription description_;
    FeatureProvider output_;
};

// Declares `count` double inputs named x0, x1 and so on, without a shape, followed by the inputs
// in `more`. With 2 and two string inputs the description has four entries, of which two are
// numeric.
ModelDescription doubles(int count, std::vector<FeatureDescription> more = {}) {
    ModelDescription description;
    for (int index = 0; index < count; ++index) {
        description.inputs.push_back({"x" + std::to_string(index), FeatureType::double_, std::nullopt});
    }
    description.inputs.insert(description.inputs.end(), more.begin(), more.end());
    return description;
}

// Declares the single input "features" as a float32 array of the given shape. Its last dimension
// is the number of features a run must bring: {1, 3} asks for three.
ModelDescription archetypeInput(std::vector<std::int64_t> shape) {
    ModelDescription description;
    description.inputs.push_back({"features", FeatureType::multiArray, std::pair{shape, ArrayDataType::float32}});
    return description;
}

FeatureProvider outputs(std::map<std::string, FeatureValue, std::less<>> features) {
    return FeatureProvider(std::move(features));
}

// The required count comes from the model's description, here 12, and both too many and too few
// values are refused.
TEST(FolderIntelligenceModelTasks, ColdRefusesAWrongCountBeforePredicting) {
    auto model = std::make_shared<FakeModel>(doubles(12), outputs({{"prediction", FeatureValue(array({0.0}))}}));
    const auto task = makeColdTask(model);
    EXPECT_EQ(folderError([&] { (void)task.run(std::vector<double>(13, 1.0)); }),
              FolderIntelligenceError::invalidFeatureCount(12, 13));
    // The first row is valid and the second is short. The call count of 0 below shows that the
    // whole batch is checked before a prediction is made for its good rows.
    EXPECT_EQ(folderError([&] {
                  (void)task.runBatch({std::vector<double>(12, 1.0), std::vector<double>(3, 1.0)});
              }),
              FolderIntelligenceError::invalidFeatureCount(12, 3));
    EXPECT_EQ(model->calls, 0);
    // An empty batch gives an empty result without calling the model.
    EXPECT_TRUE(task.runBatch({}).empty());
    EXPECT_EQ(model->calls, 0);
    const auto prediction = task.run(std::vector<double>(12, 2.5));
    // The model answers 0.0 and the task reports e^0 = 1.0: the raw output is a logarithm of the
    // time.
    EXPECT_EQ(prediction.timeToNextEvent(), 1.0);
    // The twelfth value arrives as "feature_11" although the fake declares "x11". The task takes
    // the count from the description but makes the names itself, from positions starting at 0.
    ASSERT_NE(model->lastInput.featureValue("feature_11"), nullptr);
    EXPECT_EQ(*model->lastInput.featureValue("feature_11")->doubleValue(), 2.5);
    EXPECT_EQ(task.runBatch(std::vector<std::vector<double>>(5, std::vector<double>(12, 0.0))).size(), 5u);
    EXPECT_EQ(model->calls, 2); // one single prediction, one batch

    // An output that is there but has no elements is an error naming the feature, not a prediction
    // of zero.
    const auto empty =
        makeColdTask(std::make_shared<FakeModel>(doubles(1), outputs({{"prediction", FeatureValue(array({}))}})));
    EXPECT_EQ(folderError([&] { (void)empty.run({1.0}); }),
              FolderIntelligenceError::unexpectedModelOutput("prediction"));
}

// Each case gives the model's raw output and either the cluster it decodes to or the feature the
// error must name. A present "cluster_id" decides the cluster; without it the index of the
// smallest distance does.
TEST(FolderIntelligenceModelTasks, ArchetypeDecoding) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::map<std::string, FeatureValue, std::less<>> output;
        std::optional<std::int64_t> cluster; // none: an error is expected
        std::string failingFeature;
    };
    // The ties case keeps index 1 because 0.1 at index 2 is not smaller than 0.1. In the NaN case
    // index 0 stays the best, since 0.2 < NaN and 0.1 < NaN are both false. A cluster_id is cut
    // toward zero, so 2.9 gives 2 and -0.5 gives 0. The distances feature must exist as an array
    // even when cluster_id decides, but it may then be empty.
    const Case cases[] = {
        {"smallest, ties to the lowest", {{"distances", FeatureValue(array({0.3, 0.1, 0.1}))}}, 1, ""},
        {"NaN never replaces", {{"distances", FeatureValue(array({nan, 0.2, nan, 0.1}))}}, 0, ""},
        {"cluster_id wins",
         {{"distances", FeatureValue(array({0.0, 1.0}))}, {"cluster_id", FeatureValue(array({2.9}))}},
         2,
         ""},
        {"cluster_id toward zero",
         {{"distances", FeatureValue(array({0.0}))}, {"cluster_id", FeatureValue(array({-0.5}))}},
         0,
         ""},
        {"cluster_id with no distances",
         {{"distances", FeatureValue(array({}))}, {"cluster_id", FeatureValue(array({1}))}},
         1,
         ""},
        {"no distances", {{"distances", FeatureValue(array({}))}}, std::nullopt, "distances"},
        {"distances missing", {{"cluster_id", FeatureValue(array({1}))}}, std::nullopt, "distances"},
        {"distances a double", {{"distances", FeatureValue(0.5)}}, std::nullopt, "distances"},
        {"cluster_id empty",
         {{"distances", FeatureValue(array({1}))}, {"cluster_id", FeatureValue(array({}))}},
         std::nullopt,
         "cluster_id"},
        {"cluster_id infinite",
         {{"distances", FeatureValue(array({1}))}, {"cluster_id", FeatureValue(array({INFINITY}))}},
         std::nullopt,
         "cluster_id"},
        {"cluster_id a string",
         {{"distances", FeatureValue(array({1}))}, {"cluster_id", FeatureValue(std::string("2"))}},
         std::nullopt,
         "cluster_id"},
    };
    for (const auto& c : cases) {
        // The shape {1, 2} matches the two values passed to run below. Another count would be
        // refused as input, and the output under test would not be decoded.
        const auto task = makeArchetypeTask(std::make_shared<FakeModel>(archetypeInput({1, 2}), outputs(c.output)));
        if (c.cluster) {
            EXPECT_EQ(task.run({0.0, 0.0}).clusterID(), *c.cluster) << c.name;
        } else {
            EXPECT_EQ(folderError([&] {
                          (void)task.run({0.0, 0.0});
                      }),
                      FolderIntelligenceError::unexpectedModelOutput(c.failingFeature))
                << c.name;
        }
    }
}

// The shape is checked when the task is made, the number of values when it runs.
TEST(FolderIntelligenceModelTasks, ArchetypeInputMustBeTwoDimensional) {
    // An empty output is enough, because making the task throws before a prediction could ask for
    // it.
    const FeatureProvider none;
    // One dimension, three dimensions and no "features" input at all give the same error.
    for (const auto& description : {archetypeInput({4}), archetypeInput({1, 2, 2}), doubles(4)}) {
        EXPECT_EQ(folderError([&] { (void)makeArchetypeTask(std::make_shared<FakeModel>(description, none)); }),
                  FolderIntelligenceError::unexpectedModelInput("features"));
    }
    auto model =
        std::make_shared<FakeModel>(archetypeInput({1, 3}), outputs({{"distances", FeatureValue(array({1}))}}));
    const auto task = makeArchetypeTask(model);
    EXPECT_EQ(folderError([&] { (void)task.run({1, 2}); }), FolderIntelligenceError::invalidFeatureCount(3, 2));
    (void)task.run({1, 2, 0.1});
    const MultiArray& sent = *model->lastInput.featureValue("features")->multiArrayValue();
    EXPECT_EQ(sent.shape(), (std::vector<std::int64_t>{1, 3}));
    EXPECT_EQ(sent.dataType(), ArrayDataType::float32);
    // The input is float32, so 0.1 is rounded on its way in and reads back as 0.1f widened to
    // double. A comparison with the double 0.1 would fail.
    EXPECT_EQ(sent[2], static_cast<double>(0.1f));
}

// The two hashes travel as string inputs beside the numeric ones, and three output features must
// each have the expected type.
TEST(FolderIntelligenceModelTasks, LineageEncodingAndDecoding) {
    const std::vector<FeatureDescription> strings = {{"anchor_hash", FeatureType::string, std::nullopt},
                                                     {"bundle_id_hash", FeatureType::string, std::nullopt}};
    const auto good = outputs({{"owner_probability", FeatureValue(array({0.9}))},
                               {"prior_top1_bundle_hash", FeatureValue(std::string("b"))},
                               {"prior_top1_score", FeatureValue(0.4)}});
    // The model declares four inputs, but the error below asks for 2: only the numeric inputs
    // count toward the features a caller supplies.
    auto model = std::make_shared<FakeModel>(doubles(2, strings), good);
    const auto task = makeLineageTask(model);
    EXPECT_EQ(folderError([&] {
                  (void)task.run(LineageModelInput({{"a", 1}}, "h", "b"));
              }),
              FolderIntelligenceError::invalidFeatureCount(2, 1));
    // The number 7 is given under the name of a string input. It counts as the second numeric
    // feature, yet the model receives "anchor-1" under that name, so the hash wins over a number
    // of the same name.
    EXPECT_EQ(task.run(LineageModelInput({{"a", 1}, {"anchor_hash", 7}}, "anchor-1", "bundle-1")),
              LineageModelOutput(0.9, "b", 0.4));
    EXPECT_EQ(model->lastInput.featureValue("anchor_hash")->stringValue(), "anchor-1");
    EXPECT_EQ(model->lastInput.featureValue("bundle_id_hash")->stringValue(), "bundle-1");

    struct Case {
        const char* name;
        std::map<std::string, FeatureValue, std::less<>> output;
        const char* failing;
    };
    // Each case breaks one output and leaves the others valid, so the error can name only that
    // one. An int64 score is refused although its value would fit a double: the feature type must
    // match exactly.
    const Case cases[] = {
        {"no bundle hash",
         {{"owner_probability", FeatureValue(array({0.9}))}, {"prior_top1_score", FeatureValue(0.4)}},
         "prior_top1_bundle_hash"},
        {"score an int64",
         {{"owner_probability", FeatureValue(array({0.9}))},
          {"prior_top1_bundle_hash", FeatureValue(std::string("b"))},
          {"prior_top1_score", FeatureValue(std::int64_t{1})}},
         "prior_top1_score"},
        {"no probability",
         {{"prior_top1_bundle_hash", FeatureValue(std::string("b"))}, {"prior_top1_score", FeatureValue(0.4)}},
         "owner_probability"},
    };
    for (const auto& c : cases) {
        const auto broken = makeLineageTask(std::make_shared<FakeModel>(doubles(1, strings), outputs(c.output)));
        EXPECT_EQ(folderError([&] {
                      (void)broken.run(LineageModelInput({{"a", 1}}, "h", "b"));
                  }),
                  FolderIntelligenceError::unexpectedModelOutput(c.failing))
            << c.name;
    }
}

// A gap in the names, an index past the end and a negative index all give no name instead of an
// error.
TEST(FolderIntelligenceModelTasks, NameMappingAndMappedOutputs) {
    const auto mapping = ArchetypeNameMapping::orderedNames({"A", std::nullopt, "C"});
    EXPECT_EQ(mapping.name(0), "A");
    EXPECT_EQ(mapping.name(1), std::nullopt);
    EXPECT_EQ(mapping.name(2), "C");
    EXPECT_EQ(mapping.name(3), std::nullopt);
    EXPECT_EQ(mapping.name(-1), std::nullopt);
    const auto model =
        std::make_shared<FakeModel>(archetypeInput({1, 1}), outputs({{"distances", FeatureValue(array({3, 2, 1}))}}));
    const auto named = makeNamedArchetypeTask(model, mapping);
    // The distances 3, 2, 1 are smallest at index 2, whose name in the mapping is "C".
    EXPECT_EQ(named.run({0}), NamedArchetypeAssignment(ArchetypeAssignment(2, {3, 2, 1}), "C"));
    // Wraps the task so that its result passes through the function: cluster 2 becomes 4 for each
    // of the two rows. The mapped task shares the model of the one it came from and loads nothing
    // again.
    const auto doubled =
        named.mapOutput([](const NamedArchetypeAssignment& a) { return a.assignment().clusterID() * 2; });
    EXPECT_EQ(doubled.runBatch({{0}, {1}}), (std::vector<std::int64_t>{4, 4}));
    EXPECT_EQ(doubled.model(), named.model());
}

// Runs the fixture's real model files through the loader, so the file formats, the feature names
// and the decoding must agree.
TEST(FolderIntelligenceModelTasks, ToyBundleEndToEnd) {
    const FolderIntelligenceModelLoader loader(Bundle(toyBundle), {});
    const auto metadata = loader.loadReleaseMetadata();
    EXPECT_EQ(metadata.tag(), "toy-1");
    const auto& names = *metadata.metadata(FolderIntelligenceModelAsset::archetypes).templateNames();

    const auto cold = makeColdTask(loader);
    std::vector<double> features(12, 0.0);
    features[0] = 2;
    EXPECT_DOUBLE_EQ(cold.run(features).rawValue(), 2.0); // 0.5 × 2 + 1
    EXPECT_DOUBLE_EQ(cold.run(features).timeToNextEvent(), std::exp(2.0));

    // The metadata holds plain strings while the mapping takes optional ones, because a cluster
    // may have no name.
    std::vector<std::optional<std::string>> ordered(names.begin(), names.end());
    const auto archetypes = makeNamedArchetypeTask(loader, ArchetypeNameMapping::orderedNames(ordered));
    const auto assigned = archetypes.runBatch({{0.9, 1, 1.1, 1}, {4, 5, 6, 5}});
    ASSERT_EQ(assigned.size(), 2u);
    EXPECT_EQ(assigned[0].archetypeName(), "busy");
    EXPECT_EQ(assigned[1].archetypeName(), "bulk");
    // The assignment keeps the distance to every cluster, not only to the one it chose.
    EXPECT_EQ(assigned[1].assignment().distances().size(), 3u);

    const auto lineage = makeLineageTask(loader);
    const auto owner = lineage.run(LineageModelInput({{"age", 2}, {"depth", 2}}, "anchor-1", "x"));
    EXPECT_DOUBLE_EQ(owner.ownerProbability(), 0.5);
    EXPECT_EQ(owner.priorTop1BundleHash(), "b-1");
    EXPECT_EQ(owner.priorTop1Score(), 0.75);
    EXPECT_EQ(lineage.run(LineageModelInput({{"age", 0}, {"depth", 0}}, "other", "x")).priorTop1BundleHash(), "");
}

// Covers which file is loaded when a compiled and a plain model lie side by side, and which name
// the error carries when neither is there.
TEST(FolderIntelligenceModelTasks, LoaderPrefersTheCompiledModelAndNamesWhatIsMissing) {
    // The process id keeps test processes that run at the same time out of each other's folder. It
    // is emptied first because a run that ended early may have left files under the same id.
    const auto root = std::filesystem::temp_directory_path() / ("model-loader-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "lineage.mlmodelc");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the loader reads it.
    std::ofstream(root / "lineage.mlmodelc/model.json")
        << R"({"kind": "owner_scorer", "inputs": ["a"], "weights": [1]})";
    std::ofstream(root / "lineage.mlmodel") << "not a model: never read";
    const FolderIntelligenceModelLoader loader(Bundle(root), {});
    // Three inputs, though the JSON lists only "a": the other two are not in that list. The count
    // also shows that the folder was read, since the plain file holds no model at all.
    EXPECT_EQ(loader.loadModel(FolderIntelligenceModelAsset::lineage)->description().inputs.size(), 3u);
    // Both models are alive while they are compared, so different pointers do mean different
    // objects.
    EXPECT_NE(loader.loadModel(FolderIntelligenceModelAsset::lineage),
              loader.loadModel(FolderIntelligenceModelAsset::lineage)); // a new model per call
    EXPECT_EQ(folderError([&] { (void)loader.loadModel(FolderIntelligenceModelAsset::cold); }),
              FolderIntelligenceError::modelNotBundled("cold"));
    EXPECT_EQ(folderError([&] { (void)loader.loadReleaseMetadata(); }),
              FolderIntelligenceError::modelNotBundled("release_metadata"));
    // With the compiled folder gone the loader turns to the plain file. That file exists, so the
    // failure is a ModelError about its content and not modelNotBundled.
    std::filesystem::remove_all(root / "lineage.mlmodelc");
    EXPECT_THROW((void)loader.loadModel(FolderIntelligenceModelAsset::lineage), ModelError);
    std::filesystem::remove_all(root);
}

} // namespace
