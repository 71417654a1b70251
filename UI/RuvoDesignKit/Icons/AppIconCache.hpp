#pragma once

#include <Platform/Concurrency/MainActor.hpp>

#include <map>
#include <optional>
#include <string>

namespace RuvoDesignKit {

/// The icons found so far, by application identifier: one object for the process, made on first use, without
/// limits and never cleared by the views. Only found icons are kept. Main thread only.
template <typename Image> class AppIconCacheOf {
public:
    [[nodiscard]] static AppIconCacheOf& shared() {
        static AppIconCacheOf cache;
        return cache;
    }

    [[nodiscard]] std::optional<Image> image(const std::string& bundleIdentifier) const {
        Platform::Concurrency::MainActor::assertIsolated("AppIconCache.image");
        const auto found = images_.find(bundleIdentifier);
        return found == images_.end() ? std::nullopt : std::optional<Image>(found->second);
    }
    void insert(const std::string& bundleIdentifier, Image image) {
        Platform::Concurrency::MainActor::assertIsolated("AppIconCache.insert");
        images_.insert_or_assign(bundleIdentifier, std::move(image));
    }
    /// For tests, which share the one cache.
    void removeAll() {
        Platform::Concurrency::MainActor::assertIsolated("AppIconCache.removeAll");
        images_.clear();
    }

private:
    AppIconCacheOf() = default;
    std::map<std::string, Image, std::less<>> images_; // main thread only
};

} // namespace RuvoDesignKit
