#include <RuvoModule/Resources/RuvoModuleResources.hpp>

#include <RuvoDesignKit/Tokens/RuvoDesignKitResources.hpp>

#include <atomic>

namespace RuvoModule {
namespace {

std::atomic<std::size_t> lookups{0};

/// Its address lies in the module's library file, wherever the host loaded it from.
struct BundleFinder {
    static void anchor() {}
};

Platform::Foundation::Bundle lookUpBundle() {
    lookups.fetch_add(1, std::memory_order_relaxed);
    // One candidate, no search: the bundle beside the file that holds the module's code.
    return RuvoDesignKit::detail::libraryBundle(reinterpret_cast<const void*>(&BundleFinder::anchor),
                                                "RuvoModule.resources");
}

} // namespace

const Platform::Foundation::Bundle& RuvoModuleResources::bundle() {
    static const Platform::Foundation::Bundle bundle = lookUpBundle();
    return bundle;
}

std::size_t detail::moduleBundleLookupCount() {
    return lookups.load(std::memory_order_relaxed);
}

} // namespace RuvoModule
