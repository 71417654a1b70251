#pragma once

#include <LocalModelFinder/LocalModelFormat.hpp>
#include <LocalModelFinder/LocalModelStore.hpp>

#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/FieldTable.hpp>
#include <Platform/Foundation/URL.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace LocalModelFinder {

/// One language model found in a local store.
struct LocalModel {
    /// What only Ollama models have: the manifest and the blobs it names.
    struct OllamaDetails {
        Platform::Foundation::URL manifestURL;
        /// Layers first, then the config; a digest listed twice stays twice.
        std::vector<Platform::Foundation::URL> blobURLs;

        friend bool operator==(const OllamaDetails&, const OllamaDetails&) = default;
    };

    /// The store's raw value, ":" and a path (see `modelID`).
    std::string id;
    LocalModelStore store = LocalModelStore::ollama;
    LocalModelFormat format = LocalModelFormat::gguf;
    std::string displayName;
    /// The model's own weight files.
    std::uint64_t sizeBytes = 0;
    /// The model's main item: its weights file, or its folder.
    Platform::Foundation::URL url;
    std::optional<Platform::Foundation::Date> downloadDate;
    /// Files that belong with the model but are not its weights.
    std::uint64_t companionBytes = 0;
    std::optional<OllamaDetails> ollama;
    /// The shards after the first one, in part order.
    std::vector<Platform::Foundation::URL> shardURLs;

    /// `sizeBytes` + `companionBytes`, saturating at the largest 64-bit value.
    [[nodiscard]] std::uint64_t totalBytes() const;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::canonical>(
            field("id", &LocalModel::id), field("store", &LocalModel::store), field("format", &LocalModel::format),
            field("displayName", &LocalModel::displayName), field("sizeBytes", &LocalModel::sizeBytes),
            field("url", &LocalModel::url), field("downloadDate", &LocalModel::downloadDate).omittedWhenAbsent(),
            field("companionBytes", &LocalModel::companionBytes),
            field("ollama", &LocalModel::ollama).omittedWhenAbsent(), field("shardURLs", &LocalModel::shardURLs));
    }();
    template <std::same_as<LocalModel> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

/// `a` + `b`, or the largest 64-bit value when the sum would pass it.
[[nodiscard]] constexpr std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) {
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

} // namespace LocalModelFinder
