#include "FixtureHome.hpp"

#include <LocalModelFinder/OllamaStoreError.hpp>
#include <LocalModelFinder/OllamaStoreScanner.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace LocalModelFinder {
namespace {

using Platform::Foundation::URL;
using Testing::CountingCheckpoint;
using Testing::FixtureHome;
using Testing::ggufBytes;

constexpr const char* modelMediaType = "application/vnd.ollama.image.model";
constexpr const char* params = "application/vnd.ollama.image.params";
const Checkpoint noOllamaCheckpoint = [] {};

OllamaStoreScanner scanner(const FixtureHome& home) {
    return OllamaStoreScanner(Testing::linuxFileManager(), home.url(), readFilePrefix);
}

URL manifestURL(const FixtureHome& home, const std::string& relative) {
    return home.fileURL(std::string(FixtureHome::manifests) + relative);
}

/// The error `scan` throws, which must be an `OllamaStoreError`.
std::optional<OllamaStoreError> storeError(const FixtureHome& home) {
    try {
        (void)scanner(home).scan(noOllamaCheckpoint);
    } catch (const OllamaStoreError& error) {
        return error;
    }
    return std::nullopt;
}

TEST(OllamaStoreScanner, AMissingOrEmptyManifestTreeGivesNothing) {
    FixtureHome home;
    CountingCheckpoint checkpoint;
    EXPECT_EQ(scanner(home).scan(checkpoint.function()), LocalModelStoreScanResult{});
    EXPECT_EQ(*checkpoint.calls, 0);
    home.folder(".ollama/models/manifests");
    EXPECT_EQ(scanner(home).scan(checkpoint.function()), LocalModelStoreScanResult{});
    EXPECT_EQ(scanner(home).rootPath(), home.at(".ollama"));
}

TEST(OllamaStoreScanner, ManifestsBecomeModelsAndCountTheirBlobs) {
    FixtureHome home;
    // Two tags whose model layers name one weights blob.
    home.manifest("registry.ollama.ai/library/llama/latest", {{modelMediaType, "sha256:aa"}, {params, "sha256:bb"}});
    home.manifest("registry.ollama.ai/library/llama/8b", {{modelMediaType, "sha256:aa"}});
    home.blob("aa", ggufBytes(3), 5000);
    // No ".model" layer, and a GGUF version 1 weights blob: no model, their blobs still counted.
    home.manifest("registry.ollama.ai/library/nomodel/latest", {{params, "sha256:bb"}}, "sha256:c1");
    home.manifest("registry.ollama.ai/library/old/latest", {{modelMediaType, "sha256:01"}});
    home.blob("01", ggufBytes(1));
    // The config digest also listed as a layer; an upper-case digest; a digest of another algorithm.
    home.manifest("hub/ada/twice/v1", {{modelMediaType, "sha256:ABCD"}, {params, "sha512:ff"}, {"x", "sha256:c2"}},
                  "sha256:c2");
    home.blob("ABCD", ggufBytes(2), 12);
    // A missing weights blob: no model.
    home.manifest("hub/ada/gone/v1", {{modelMediaType, "sha256:dead"}});
    // Hidden files and folders are never read.
    home.write(std::string(FixtureHome::manifests) + "hub/.DS_Store", "not json");
    home.write(std::string(FixtureHome::manifests) + ".hidden/x/y", "not json");

    const auto result = scanner(home).scan(noOllamaCheckpoint);
    ASSERT_EQ(result.models.size(), 3U);
    const URL latest = manifestURL(home, "registry.ollama.ai/library/llama/latest");
    const URL eightB = manifestURL(home, "registry.ollama.ai/library/llama/8b");
    const URL twice = manifestURL(home, "hub/ada/twice/v1");
    // Sorted by id: "hub/…" before "registry…/8b" before "registry…/latest".
    EXPECT_EQ(result.models[0].id, "ollama:" + twice.path());
    EXPECT_EQ(result.models[1].id, "ollama:" + eightB.path());
    EXPECT_EQ(result.models[2].id, "ollama:" + latest.path());

    const LocalModel& first = result.models[2];
    EXPECT_EQ(first.store, LocalModelStore::ollama);
    EXPECT_EQ(first.format, LocalModelFormat::gguf);
    EXPECT_EQ(first.displayName, "llama:latest");
    EXPECT_EQ(first.sizeBytes, 5000U);
    EXPECT_EQ(first.url, home.blobURL("aa"));
    EXPECT_EQ(first.companionBytes, 0U);
    EXPECT_TRUE(first.shardURLs.empty());
    ASSERT_TRUE(first.ollama);
    EXPECT_EQ(first.ollama->manifestURL, latest);
    EXPECT_EQ(first.ollama->blobURLs, (std::vector{home.blobURL("aa"), home.blobURL("bb"), home.blobURL("c0")}));
    EXPECT_EQ(first.downloadDate, Testing::linuxFileManager()->modificationDateAtPath(latest.path()));
    EXPECT_EQ(result.models[1].url, first.url);
    EXPECT_EQ(result.models[1].displayName, "llama:8b");

    const LocalModel& upper = result.models[0];
    EXPECT_EQ(upper.url, home.blobURL("ABCD"));
    EXPECT_EQ(upper.ollama->blobURLs, (std::vector{home.blobURL("ABCD"), home.blobURL("c2"), home.blobURL("c2")}));

    const std::unordered_map<URL, std::int64_t> expected{
        {home.blobURL("aa"), 2}, {home.blobURL("bb"), 2},   {home.blobURL("c0"), 4}, {home.blobURL("c1"), 1},
        {home.blobURL("01"), 1}, {home.blobURL("ABCD"), 1}, {home.blobURL("c2"), 1}, {home.blobURL("dead"), 1},
    };
    EXPECT_EQ(result.blobReferences, expected);
}

TEST(OllamaStoreScanner, DigestsMapToBlobNames) {
    const URL blobs = URL::fileURL("/h/.ollama/models/blobs", true);
    const struct Case {
        const char* digest;
        std::optional<std::string> name;
    } cases[] = {
        {"sha256:0123abcdef", "sha256-0123abcdef"},
        {"sha256:ABCDEF", "sha256-ABCDEF"},
        {"sha256:a", "sha256-a"},
        {"sha256:", std::nullopt},
        {"sha256:abg", std::nullopt},
        {"sha256:ab cd", std::nullopt},
        {"SHA256:ab", std::nullopt},
        {"sha512:ab", std::nullopt},
        {"ab", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto url = OllamaStoreScanner::blobURL(c.digest, blobs);
        EXPECT_EQ(url ? std::optional(url->lastPathComponent()) : std::nullopt, c.name) << c.digest;
    }
}

TEST(OllamaStoreScanner, AnyFileThatIsNoManifestFailsTheWholeStore) {
    const std::string valid = FixtureHome::manifestJSON({{modelMediaType, "sha256:aa"}});
    const struct Case {
        const char* name;
        std::string contents;
    } cases[] = {
        {"plain text", "just some notes"},
        {"no layers", R"({"config":{"mediaType":"m","digest":"sha256:aa"}})"},
        {"no config", R"({"layers":[]})"},
        {"layers not an array", R"({"config":{"mediaType":"m","digest":"d"},"layers":{}})"},
        {"a layer without a digest", R"({"config":{"mediaType":"m","digest":"d"},"layers":[{"mediaType":"m"}]})"},
        {"a digest that is a number", R"({"config":{"mediaType":"m","digest":1},"layers":[]})"},
        {"an array", "[]"},
        {"cut JSON", valid.substr(0, valid.size() - 1)},
    };
    for (const Case& c : cases) {
        FixtureHome home;
        home.manifest("hub/a/b/1", {{modelMediaType, "sha256:aa"}});
        home.write(std::string(FixtureHome::manifests) + "hub/a/b/2", c.contents);
        home.blob("aa", ggufBytes(3));
        const auto error = storeError(home);
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(*error, OllamaStoreError::undecodableManifest(manifestURL(home, "hub/a/b/2"))) << c.name;
    }
}

TEST(OllamaStoreScanner, ManifestsAreReadUpToOneMebibyte) {
    const auto padded = [](std::size_t size) {
        std::string json = R"({"config":{"mediaType":"m","digest":"sha256:c0"},"layers":[],"pad":")";
        json += std::string(size - json.size() - 2, 'x');
        return json + "\"}";
    };
    FixtureHome home;
    home.write(std::string(FixtureHome::manifests) + "hub/a/b/exact", padded(1048576));
    const auto result = scanner(home).scan(noOllamaCheckpoint);
    EXPECT_EQ(result.blobReferences.at(home.blobURL("c0")), 1);

    home.write(std::string(FixtureHome::manifests) + "hub/a/b/over", padded(1048577));
    EXPECT_EQ(storeError(home), OllamaStoreError::undecodableManifest(manifestURL(home, "hub/a/b/over")));
}

TEST(OllamaStoreScanner, LinksCountOnlyWhenTheyResolveInsideTheTree) {
    FixtureHome home;
    home.manifest("hub/a/m/real", {{modelMediaType, "sha256:aa"}});
    home.blob("aa", ggufBytes(3));
    home.link(std::string(FixtureHome::manifests) + "hub/a/m/alias",
              home.at(std::string(FixtureHome::manifests) + "hub/a/m/real"));
    // Outside the tree: a manifest file, and a folder of manifests.
    home.write("elsewhere/m/outside", FixtureHome::manifestJSON({{modelMediaType, "sha256:aa"}}));
    home.link(std::string(FixtureHome::manifests) + "hub/a/m/outside", home.at("elsewhere/m/outside"));
    home.link(std::string(FixtureHome::manifests) + "hub/b", home.at("elsewhere"));

    const auto result = scanner(home).scan(noOllamaCheckpoint);
    ASSERT_EQ(result.models.size(), 2U);
    EXPECT_EQ(result.models[0].ollama->manifestURL, manifestURL(home, "hub/a/m/alias"));
    EXPECT_EQ(result.models[0].displayName, "m:alias");
    EXPECT_EQ(result.models[1].ollama->manifestURL, manifestURL(home, "hub/a/m/real"));
    EXPECT_EQ(result.blobReferences.at(home.blobURL("aa")), 2);
}

TEST(OllamaStoreScanner, TheManifestTreeIsReadEightLevelsDeep) {
    FixtureHome home;
    home.manifest("1/2/3/4/5/6/7/eight", {{modelMediaType, "sha256:aa"}});
    home.manifest("1/2/3/4/5/6/7/8/nine", {{modelMediaType, "sha256:aa"}});
    home.blob("aa", ggufBytes(3));
    const auto result = scanner(home).scan(noOllamaCheckpoint);
    ASSERT_EQ(result.models.size(), 1U);
    EXPECT_EQ(result.models[0].ollama->manifestURL, manifestURL(home, "1/2/3/4/5/6/7/eight"));
}

TEST(OllamaStoreScanner, ACheckpointErrorEndsTheScan) {
    FixtureHome home;
    for (const char* tag : {"a", "b", "c", "d"}) {
        home.manifest(std::string("hub/x/m/") + tag, {{modelMediaType, "sha256:aa"}});
    }
    home.blob("aa", ggufBytes(3));
    CountingCheckpoint checkpoint{.stopAt = 3};
    EXPECT_THROW((void)scanner(home).scan(checkpoint.function()), CountingCheckpoint::Stop);
    EXPECT_EQ(*checkpoint.calls, 3);

    CountingCheckpoint counting;
    EXPECT_EQ(scanner(home).scan(counting.function()).models.size(), 4U);
    EXPECT_EQ(*counting.calls, 4);
}

TEST(OllamaStoreScanner, AManifestFolderThatCannotBeListedFailsTheStore) {
    FixtureHome home;
    // As root every folder can be listed; a manifest root that is a file cannot.
    home.write(".ollama/models/manifests", "a file");
    EXPECT_EQ(storeError(home), OllamaStoreError::unreadableStore(home.fileURL(".ollama/models/manifests", true)));
}

} // namespace
} // namespace LocalModelFinder
