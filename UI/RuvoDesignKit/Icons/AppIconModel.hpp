#pragma once

#include <RuvoDesignKit/Icons/AppIconCache.hpp>
#include <RuvoDesignKit/Icons/ApplicationIconLookup.hpp>

#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace RuvoDesignKit {

/// The icon lookup of the app icon views. A cached identifier answers at once. Otherwise a task asks the port off the
/// main thread; back on the main thread a found icon is cached, then `completion` gets the answer (possibly none).
/// Lookups are not shared: two started before the first ends each ask the port. A started query runs to its end and
/// caches what it finds even when nobody waits for it any more.
template <typename Image> class AppIconModelOf {
public:
    using Port = ApplicationIconLookupOf<Image>;
    using Completion = std::function<void(std::optional<Image>)>;

    explicit AppIconModelOf(std::shared_ptr<const Port> port,
                            AppIconCacheOf<Image>& cache = AppIconCacheOf<Image>::shared())
        : port_(std::move(port)), cache_(cache) {}

    /// The cached icon; main thread only.
    [[nodiscard]] std::optional<Image> cachedIcon(const std::string& bundleIdentifier) const {
        return cache_.image(bundleIdentifier);
    }

    /// Main thread only. `completion` runs on the main thread: at once for a cached icon, else after the query.
    void lookup(const std::string& bundleIdentifier, Completion completion) const {
        if (auto cached = cache_.image(bundleIdentifier)) {
            completion(std::move(cached));
            return;
        }
        Platform::Concurrency::Task<void>::detached(
            [port = port_, &cache = cache_, bundleIdentifier, completion = std::move(completion)]() mutable {
                std::optional<Image> found;
                try {
                    found = port->iconForApplication(bundleIdentifier);
                } catch (...) {
                    // A lookup that fails in any way is an application that is not installed.
                }
                Platform::Concurrency::MainActor::enqueue(
                    [&cache, bundleIdentifier, found = std::move(found), completion = std::move(completion)]() mutable {
                        if (found) {
                            cache.insert(bundleIdentifier, *found);
                        }
                        completion(std::move(found));
                    });
            });
    }

private:
    std::shared_ptr<const Port> port_;
    AppIconCacheOf<Image>& cache_;
};

} // namespace RuvoDesignKit
