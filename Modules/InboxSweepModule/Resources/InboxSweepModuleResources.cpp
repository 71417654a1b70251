#include <InboxSweepModule/Resources/InboxSweepModuleResources.hpp>

#include <RuvoDesignKit/Tokens/RuvoDesignKitResources.hpp>

namespace InboxSweepModule {
namespace {

/// Its address lies in the module's library file, wherever the host loaded it from.
struct BundleFinder {
    static void anchor() {}
};

} // namespace

const Platform::Foundation::Bundle& InboxSweepModuleResources::bundle() {
    static const Platform::Foundation::Bundle bundle = RuvoDesignKit::detail::libraryBundle(
        reinterpret_cast<const void*>(&BundleFinder::anchor), "InboxSweepModule.resources");
    return bundle;
}

} // namespace InboxSweepModule
