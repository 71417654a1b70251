#pragma once

#include <string>
#include <string_view>

namespace CapabilityFront {

/// Writes the user's home folder as "~" at the start of a path: the feature path of a folder.
class HomeDirectoryCanonicalizer {
public:
    /// Keeps `homeDirectoryPath` without trailing "/" ("/" itself stays).
    explicit HomeDirectoryCanonicalizer(std::string_view homeDirectoryPath);

    [[nodiscard]] const std::string& homeDirectoryPath() const { return homeDirectoryPath_; }

    /// `path` with the home folder (or a numbered copy of its name, "owner_2") replaced by "~"; unchanged when the
    /// home folder is shorter than two characters or does not start the path at a component boundary.
    [[nodiscard]] std::string canonicalize(std::string_view path) const;

    friend bool operator==(const HomeDirectoryCanonicalizer&, const HomeDirectoryCanonicalizer&) = default;

private:
    std::string homeDirectoryPath_;
};

} // namespace CapabilityFront
