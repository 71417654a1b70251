#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace CapabilityFront {

/// The ten file-type buckets the folder index counts direct files in; in this order everywhere.
enum class ExtensionBucket { code, document, mediaImage, mediaVideo, mediaAudio, text, compressed, system, app, other };

constexpr auto rawValues(ExtensionBucket) {
    using B = ExtensionBucket;
    return std::to_array<std::pair<B, std::string_view>>({
        {B::code, "code"},
        {B::document, "document"},
        {B::mediaImage, "media_image"},
        {B::mediaVideo, "media_video"},
        {B::mediaAudio, "media_audio"},
        {B::text, "text"},
        {B::compressed, "compressed"},
        {B::system, "system"},
        {B::app, "app"},
        {B::other, "other"},
    });
}

/// The ten buckets in their order.
inline constexpr std::array allExtensionBuckets{
    ExtensionBucket::code,       ExtensionBucket::document, ExtensionBucket::mediaImage, ExtensionBucket::mediaVideo,
    ExtensionBucket::mediaAudio, ExtensionBucket::text,     ExtensionBucket::compressed, ExtensionBucket::system,
    ExtensionBucket::app,        ExtensionBucket::other};

/// The bucket of a file-name extension given without its dot, after full Unicode lower-casing; `other` for any
/// extension the table does not list, the empty one included. Safe on any thread.
[[nodiscard]] ExtensionBucket classify(std::string_view fileExtension);

/// The extensions the table lists for `bucket` (none for `other`), lower case.
[[nodiscard]] const std::set<std::string, std::less<>>& extensions(ExtensionBucket bucket);

/// The names of the stored per-bucket columns, in bucket order: "ext_code" … (counts) and "bytes_code" … (bytes).
[[nodiscard]] const std::array<std::string, 10>& extensionCountColumns();
[[nodiscard]] const std::array<std::string, 10>& extensionBytesColumns();

} // namespace CapabilityFront

template <> struct std::hash<CapabilityFront::ExtensionBucket> {
    std::size_t operator()(CapabilityFront::ExtensionBucket bucket) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(bucket));
    }
};
