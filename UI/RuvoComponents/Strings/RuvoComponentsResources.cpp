#include <RuvoComponents/Strings/RuvoComponentsResources.hpp>

#include <RuvoDesignKit/Tokens/RuvoDesignKitResources.hpp>

#include <atomic>

namespace RuvoComponents {
namespace {

std::atomic<std::size_t> lookups{0};

/// Marks the library: its address lies in the library's file, wherever the host placed it.
struct BundleFinder {
    static void anchor() {}
};

Platform::Foundation::Bundle lookUpBundle() {
    lookups.fetch_add(1, std::memory_order_relaxed);
    return RuvoDesignKit::detail::libraryBundle(reinterpret_cast<const void*>(&BundleFinder::anchor),
                                                "RuvoComponents.resources");
}

} // namespace

const Platform::Foundation::Bundle& RuvoComponentsResources::bundle() {
    static const Platform::Foundation::Bundle bundle = lookUpBundle();
    return bundle;
}

std::size_t detail::bundleLookupCount() {
    return lookups.load(std::memory_order_relaxed);
}

} // namespace RuvoComponents
