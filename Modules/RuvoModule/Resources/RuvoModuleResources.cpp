#include <RuvoModule/Resources/RuvoModuleResources.hpp>

#include <atomic>

namespace RuvoModule {
namespace {

std::atomic<std::size_t> lookups{0};

/// Its address lies in the module's library file, so the platform can name the file that holds the module's code.
class BundleFinder {
public:
    static void anchor() {}
};

Platform::Foundation::Bundle lookUpBundle() {
    lookups.fetch_add(1, std::memory_order_relaxed);
    // One candidate: dladdr always knows a function of a loaded file, so the empty folder is never taken.
    auto bundle = Platform::Foundation::Bundle::containing(reinterpret_cast<const void*>(&BundleFinder::anchor));
    return bundle ? std::move(*bundle) : Platform::Foundation::Bundle(std::filesystem::path("RuvoModule.resources"));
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
