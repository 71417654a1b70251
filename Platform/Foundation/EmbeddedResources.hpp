#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Platform::Foundation {

/// One file compiled into a library: its path relative to the resource folder and its bytes.
struct EmbeddedResource {
    std::string_view name;
    std::string_view bytes;
};

/// The resources a library carries inside itself (see `ruvo_embed_resources` in cmake/RuvoLibrary.cmake), in place
/// of a resource bundle where callers need only the bytes: nothing is read from disk at run time.
class EmbeddedResources {
public:
    /// `resources` must outlive this set; the generated tables are static.
    explicit EmbeddedResources(std::span<const EmbeddedResource> resources);

    /// The bytes of the resource `name` (with `extension`, when given, after a "."); absent when there is none.
    [[nodiscard]] std::optional<std::string_view> data(std::string_view name, std::string_view extension = {}) const;

    /// Every resource name, in byte order.
    [[nodiscard]] std::vector<std::string_view> names() const;

    /// The names of the resources outside any folder that end in "." + `extension`, without that ending, in byte
    /// order.
    [[nodiscard]] std::vector<std::string_view> topLevelNames(std::string_view extension) const;

private:
    std::vector<EmbeddedResource> sorted_;
};

} // namespace Platform::Foundation
