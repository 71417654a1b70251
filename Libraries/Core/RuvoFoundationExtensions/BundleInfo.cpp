/*
 * Looks up three fixed keys in a bundle's information dictionary and returns what `infoText` gives
 * unchanged, so an absent entry reaches the caller as an empty optional.
 */
#include <RuvoFoundationExtensions/BundleInfo.hpp>

namespace RuvoFoundationExtensions {

std::optional<std::string> releaseVersionNumber(const Platform::Foundation::Bundle& bundle) {
    return bundle.infoText("CFBundleShortVersionString");
}

std::optional<std::string> buildVersionNumber(const Platform::Foundation::Bundle& bundle) {
    return bundle.infoText("CFBundleVersion");
}

std::optional<std::string> name(const Platform::Foundation::Bundle& bundle) {
    return bundle.infoText("CFBundleName");
}

} // namespace RuvoFoundationExtensions
