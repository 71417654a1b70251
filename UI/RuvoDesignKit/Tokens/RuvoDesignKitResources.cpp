#include <RuvoDesignKit/Tokens/RuvoDesignKitResources.hpp>

#include <atomic>

namespace RuvoDesignKit {
namespace {

std::atomic<std::size_t> lookups{0};

// Its address lies in the kit's library file, wherever the host placed it.
void bundleAnchor() {}

Platform::Foundation::Bundle lookUpBundle() {
    lookups.fetch_add(1, std::memory_order_relaxed);
    return detail::libraryBundle(reinterpret_cast<const void*>(&bundleAnchor), "RuvoDesignKit.resources");
}

} // namespace

const Platform::Foundation::Bundle& RuvoDesignKitResources::bundle() {
    static const Platform::Foundation::Bundle bundle = lookUpBundle();
    return bundle;
}

Platform::Foundation::Bundle detail::libraryBundle(const void* anchor, std::string_view fallbackName) {
    // dladdr always knows a function of a loaded file.
    auto bundle = Platform::Foundation::Bundle::containing(anchor);
    return bundle ? std::move(*bundle) : Platform::Foundation::Bundle(std::filesystem::path(fallbackName));
}

std::size_t detail::bundleLookupCount() {
    return lookups.load(std::memory_order_relaxed);
}

} // namespace RuvoDesignKit
