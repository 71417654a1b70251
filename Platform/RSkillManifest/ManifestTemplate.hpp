#pragma once

#include <Platform/RSkillManifest/Manifest.hpp>

#include <map>
#include <string>

namespace Platform::RSkillManifest {

/// A manifest with its concrete values replaced by placeholder names, for the packaging step to fill in.
struct ManifestTemplate {
    ManifestTemplate() = delete;

    /// The manifest's pretty JSON, in which every string value equal to a key of `placeholders` is that key's
    /// placeholder name; object keys stay. Throws `EncodingError` for text that cannot be written.
    [[nodiscard]] static std::string render(const Manifest& manifest,
                                            const std::map<std::string, std::string, std::less<>>& placeholders);
};

} // namespace Platform::RSkillManifest
