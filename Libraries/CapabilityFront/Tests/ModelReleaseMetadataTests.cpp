/*
 * Checks how release metadata is parsed, how the bundle that holds it is found, and how the
 * related errors describe and compare themselves. The parsing tests splice JSON fragments into one
 * valid release text, so a case differs from a good file in just the member it is about. The
 * bundle tests lay out real folders under a temporary root and delete candidates one at a time to
 * show the search order. Failures are expected either as a FolderIntelligenceError with an exact
 * payload or as a parsing error.
 */
#include <CapabilityFront/FolderIntelligenceModels/FolderIntelligenceError.hpp>
#include <CapabilityFront/FolderIntelligenceModels/ModelBundleLocator.hpp>
#include <CapabilityFront/FolderIntelligenceModels/ModelReleaseMetadata.hpp>
#include <Platform/Foundation/DecodingError.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

using namespace CapabilityFront;
using Platform::Foundation::Bundle;
using Metadata = ModelReleaseMetadata;
using Band = Metadata::FeatureConstruction::Band;

// A bare member without outer braces, so that it can be spliced into any entry. The bands cover
// three shapes: a full triple, one without an upper end, and one with a null upper end and a
// surplus fourth element.
const std::string construction =
    R"("feature_construction": {"bucket_seconds": 21600, "bands": [["L", 0, 21600], ["M", 5], ["N", 7, null, 9]],
        "regularity_windows_seconds": [259200, 604800], "retention_days": 91})";

/// A release with one "cold" entry; `extra` goes into that entry, `extraModels` after it.
std::string release(const std::string& extra = "", const std::string& extraModels = "") {
    // Both fragments land directly behind a finished value, so a non-empty one has to begin with
    // its own comma, as in `, "metrics": null`; otherwise the whole text stops being JSON.
    return R"({"tag": "r7", "models": {"cold": {"feature_names": ["a", "b"], "sha256": "ab12", )" + construction +
           extra + "}" + extraModels + "}}";
}

// Returns the error so that callers can compare its payload, which EXPECT_THROW doesn't allow. An
// exception of another type passes through and fails the test.
template <typename Body> FolderIntelligenceError folderError(Body body) {
    try {
        body();
    } catch (const FolderIntelligenceError& error) {
        return error;
    }
    // A fatal ASSERT can't be used in a function that returns a value, so the failure is recorded
    // here and a filler error is returned.
    ADD_FAILURE() << "no FolderIntelligenceError";
    return FolderIntelligenceError::modelNotBundled("none");
}

TEST(ModelReleaseMetadata, ReadsAModelEntry) {
    const auto metadata = Metadata::read(release());
    EXPECT_EQ(metadata.tag(), "r7");
    const auto& cold = metadata.metadata(FolderIntelligenceModelAsset::cold);
    EXPECT_EQ(cold.featureNames(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(cold.sha256(), "ab12");
    // A missing and a null upper end both read as nullopt, and the fourth element of band N is
    // ignored.
    EXPECT_EQ(cold.featureConstruction(),
              Metadata::FeatureConstruction(
                  21600, {Band("L", 0, 21600), Band("M", 5, std::nullopt), Band("N", 7, std::nullopt)},
                  {259200, 604800}, 91));
    EXPECT_EQ(cold.templateNames(), std::nullopt);
    EXPECT_EQ(cold.deviceContract(), std::nullopt);
    // Reading a release that lacks these entries succeeds; the error comes when the entry is asked
    // for and carries the asset's raw name.
    for (const auto asset : {FolderIntelligenceModelAsset::archetypes, FolderIntelligenceModelAsset::lineage}) {
        EXPECT_EQ(folderError([&] { (void)metadata.metadata(asset); }),
                  FolderIntelligenceError::modelNotBundled(std::string(rawValue(asset))));
    }
}

TEST(ModelReleaseMetadata, OptionalMembers) {
    // Includes a whole number for "rho" and an extra key inside "hashing"; the first must read as
    // a number like any other and the second must be skipped.
    const std::string contract =
        R"(, "device_contract": {"inputs": ["x"], "tau_strong": 0.8, "rho": 1, "calibration_fallback": true,
            "rho_fallback": false, "hashing": {"system_sentinel": "__system__", "more": 1}})";
    struct Case {
        const char* name;
        std::string extra;
        std::optional<std::vector<std::string>> templateNames;
        bool hasContract;
    };
    // Metrics of an unexpected type, null or without template_matches mean no template names. An
    // empty template_matches array is different: it gives an empty list, not nullopt. Once metrics
    // is an object, though, a template_matches of the wrong type is refused, as the malformed
    // cases below show.
    const Case cases[] = {
        {"metrics a string", R"(, "metrics": "fine")", std::nullopt, false},
        {"metrics an array", R"(, "metrics": [1])", std::nullopt, false},
        {"metrics null", R"(, "metrics": null)", std::nullopt, false},
        {"metrics empty", R"(, "metrics": {})", std::nullopt, false},
        {"template_matches null", R"(, "metrics": {"template_matches": null})", std::nullopt, false},
        {"template_matches empty", R"(, "metrics": {"template_matches": []})", std::vector<std::string>{}, false},
        {"two templates", R"(, "metrics": {"template_matches": [{"name": "A", "score": 1}, {"name": "B"}]})",
         std::vector<std::string>{"A", "B"}, false},
        {"contract null", R"(, "device_contract": null)", std::nullopt, false},
        {"contract", contract, std::nullopt, true},
        {"unlisted keys", R"(, "notes": {"x": [1, 2]}, "version": 3)", std::nullopt, false},
    };
    for (const auto& c : cases) {
        const auto metadata = Metadata::read(release(c.extra));
        const auto& cold = metadata.metadata(FolderIntelligenceModelAsset::cold);
        EXPECT_EQ(cold.templateNames(), c.templateNames) << c.name;
        // The table checks just the presence of the contract; its values are compared once, after
        // the loop.
        EXPECT_EQ(cold.deviceContract().has_value(), c.hasContract) << c.name;
    }
    EXPECT_EQ(Metadata::read(release(contract)).metadata(FolderIntelligenceModelAsset::cold).deviceContract(),
              Metadata::LineageDeviceContract({"x"}, 0.8, 1, true, false, "__system__"));
}

TEST(ModelReleaseMetadata, RefusesMalformedFiles) {
    // A valid extra entry spliced in the same way as the broken ones. It shows at the end that
    // those are refused for their content and not for the way the text is put together.
    const std::string fine = R"(, "archetypes": {"feature_names": [], "sha256": "s", )" + construction + "}";
    struct Case {
        const char* name;
        std::string text;
    };
    // Entries are decoded up front: a broken "lineage" or "x" makes the read fail although nobody
    // asks for it, and "x" isn't even the name of an asset.
    const Case cases[] = {
        {"no tag", R"({"models": {}})"},
        {"tag null", R"({"tag": null, "models": {}})"},
        {"no models", R"({"tag": "r"})"},
        {"no sha256 in an entry never looked up",
         release("", R"(, "lineage": {"feature_names": [], )" + construction + "}")},
        {"band as an object", release("", R"(, "x": {"feature_names": [], "sha256": "s", "feature_construction":
            {"bucket_seconds": 1, "bands": [{"label": "L", "lo": 0}], "regularity_windows_seconds": [],
             "retention_days": 1}})")},
        {"band of one element", release("", R"(, "x": {"feature_names": [], "sha256": "s", "feature_construction":
            {"bucket_seconds": 1, "bands": [["L"]], "regularity_windows_seconds": [], "retention_days": 1}})")},
        {"template_matches an object", release(R"(, "metrics": {"template_matches": {"name": "A"}})")},
        {"template without a name", release(R"(, "metrics": {"template_matches": [{"title": "A"}]})")},
        {"contract without hashing", release(R"(, "device_contract": {"inputs": [], "tau_strong": 1, "rho": 1,
            "calibration_fallback": true, "rho_fallback": true})")},
        {"retention a fraction", release("", R"(, "x": {"feature_names": [], "sha256": "s", "feature_construction":
            {"bucket_seconds": 1, "bands": [], "regularity_windows_seconds": [], "retention_days": 1.5}})")},
        {"unquoted key", R"({tag: "r", "models": {}})"},
        {"single quotes", R"({"tag": 'r', "models": {}})"},
        {"unterminated comment", R"({"tag": "r", "models": {}} /* open)"},
        {"not JSON", "release"},
    };
    for (const auto& c : cases) {
        // The table mixes broken syntax with well-formed JSON of the wrong shape, so the check
        // settles for the general error type.
        EXPECT_THROW((void)Metadata::read(c.text), Platform::Core::Error) << c.name;
    }
    EXPECT_NO_THROW((void)Metadata::read(release("", fine))) << "the fixture itself";
}

TEST(ModelReleaseMetadata, AcceptsCommentsAndTrailingCommas) {
    // Comments stand before the document and between members, and commas trail in the array, the
    // entry, the models and the outer object. The tag holds the same comment signs inside a
    // string, where they must survive as text.
    const std::string text = R"(// release file
{
  "tag": "r // not a comment, /* nor this */", /* a block
  comment */ "models": {
    "cold": {"feature_names": ["a", "b",], "sha256": "ab12", )" +
                             construction + R"(,},
  },
})";
    const auto metadata = Metadata::read(text);
    EXPECT_EQ(metadata.tag(), "r // not a comment, /* nor this */");
    EXPECT_EQ(metadata.metadata(FolderIntelligenceModelAsset::cold).featureNames(),
              (std::vector<std::string>{"a", "b"}));
    // The `,]` sits inside a string, so its comma must not be dropped as a trailing one, and the
    // escaped quote must not end the string early. The tag reads as a,]" with its quote.
    EXPECT_EQ(Metadata::read(R"({"tag": "a,]\"", "models": {}})").tag(), "a,]\"");
}

// Gives each test its own folder tree, named after the test and the process id, so that runs in
// parallel don't see each other's files.
class ModelBundles : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("model-bundles-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                 std::to_string(::getpid()));
        // Clears what an interrupted run with the same process id may have left; a stray bundle
        // would change the search result.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // Creates the folder along with its missing parents and returns the full path, so it can be
    // used inline to make a Bundle.
    std::filesystem::path folder(const std::string& relative) {
        std::filesystem::create_directories(root_ / relative);
        return root_ / relative;
    }
    void write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((root_ / relative).parent_path());
        // The temporary stream is destroyed at the end of this statement, so the file is written
        // and closed before a test reads it.
        std::ofstream(root_ / relative) << text;
    }

    std::filesystem::path root_;
};

TEST_F(ModelBundles, StartBundleWithAnyModelIsTheModelBundle) {
    // One model file is enough, whichever asset it belongs to. The nested folder with the usual
    // bundle name must then be passed over.
    write("start/archetypes.mlmodel", "{}");
    folder("start/Services_FolderIntelligenceModels.bundle");
    const auto found = locateModelBundle(Bundle(root_ / "start"), std::nullopt);
    EXPECT_EQ(found.resourcePath(), root_ / "start");
}

TEST_F(ModelBundles, CandidateFoldersAndNamesInOrder) {
    folder("start/FolderIntelligenceModels.framework");
    folder("start/Services_FolderIntelligenceModels.bundle");
    folder("code/FolderIntelligenceModels.framework");
    // Two rules at once: the start bundle is searched before the code bundle, and the .bundle name
    // before the .framework name.
    EXPECT_EQ(locateModelBundle(Bundle(root_ / "start"), Bundle(root_ / "code")).resourcePath(),
              root_ / "start/Services_FolderIntelligenceModels.bundle");
    std::filesystem::remove_all(root_ / "start/Services_FolderIntelligenceModels.bundle");
    std::filesystem::remove_all(root_ / "start/FolderIntelligenceModels.framework");
    // The code bundle's folder comes before the folder beside it.
    folder("Services_FolderIntelligenceModels.bundle");
    EXPECT_EQ(locateModelBundle(Bundle(root_ / "start"), Bundle(root_ / "code")).resourcePath(),
              root_ / "code/FolderIntelligenceModels.framework");
    std::filesystem::remove_all(root_ / "code/FolderIntelligenceModels.framework");
    // Paths compare by their text, so the ".." is part of the expectation. It shows that the
    // folder beside is worked out from the code bundle and returned without being normalised.
    EXPECT_EQ(locateModelBundle(Bundle(root_ / "start"), Bundle(root_ / "code")).resourcePath(),
              root_ / "code/../Services_FolderIntelligenceModels.bundle");
    std::filesystem::remove_all(root_ / "Services_FolderIntelligenceModels.bundle");
    // Both names were tried by now, but the error reports the .bundle one.
    EXPECT_EQ(folderError([&] { (void)locateModelBundle(Bundle(root_ / "start"), Bundle(root_ / "code")); }),
              FolderIntelligenceError::resourceBundleNotFound("Services_FolderIntelligenceModels.bundle"));
}

TEST_F(ModelBundles, LoadReadsTheGivenBundleThenTheMainOneThenTheModelBundle) {
    // Three different tags, so the tag that comes back tells which file was read.
    write("given/release_metadata.json", release());
    write("main/release_metadata.json", R"({"tag": "main", "models": {}})");
    write("main/Services_FolderIntelligenceModels.bundle/release_metadata.json", R"({"tag": "found", "models": {}})");
    EXPECT_EQ(Metadata::load(Bundle(root_ / "given"), Bundle(root_ / "main")).tag(), "r7");
    EXPECT_EQ(Metadata::load(std::nullopt, Bundle(root_ / "main")).tag(), "main");
    // Without its own file the main bundle no longer answers, and the search moves on to the model
    // bundle nested in it.
    std::filesystem::remove(root_ / "main/release_metadata.json");
    EXPECT_EQ(Metadata::load(std::nullopt, Bundle(root_ / "main")).tag(), "found");
    // A given bundle is final: the nested bundle under "main" still has metadata, but it isn't
    // used when the given one has none.
    EXPECT_EQ(folderError([&] { (void)Metadata::load(Bundle(folder("empty")), Bundle(root_ / "main")); }),
              FolderIntelligenceError::modelNotBundled("release_metadata"));
    write("broken/release_metadata.json", R"({"tag": 1})");
    // A file that exists but can't be decoded keeps its DecodingError instead of being reported as
    // not bundled.
    EXPECT_THROW((void)Metadata::load(Bundle(root_ / "broken"), Bundle(root_ / "main")),
                 Platform::Foundation::DecodingError);
}

TEST(FolderIntelligenceErrors, DescribeTheirCaseAndCompareByPayload) {
    EXPECT_EQ(FolderIntelligenceError::invalidFeatureCount(12, 13).description(),
              "invalidFeatureCount(expected: 12, actual: 13)");
    EXPECT_EQ(FolderIntelligenceError::modelNotBundled("cold").description(), "modelNotBundled(assetName: cold)");
    EXPECT_EQ(FolderIntelligenceError::unexpectedModelOutput("distances").description(),
              "unexpectedModelOutput(featureName: distances)");
    // Same payload, different case: both the case and the payload count in a comparison.
    EXPECT_NE(FolderIntelligenceError::unexpectedModelInput("x"), FolderIntelligenceError::unexpectedModelOutput("x"));
    EXPECT_NE(FolderIntelligenceError::invalidFeatureCount(12, 13),
              FolderIntelligenceError::invalidFeatureCount(12, 14));
    EXPECT_EQ(folderIntelligenceModelAsset("archetypes"), FolderIntelligenceModelAsset::archetypes);
    // Raw names are matched by exact case.
    EXPECT_EQ(folderIntelligenceModelAsset("Cold"), std::nullopt);
    EXPECT_EQ(folderIntelligenceModelAsset(""), std::nullopt);
}

} // namespace
