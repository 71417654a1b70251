#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Foundation {

class MIMETypeHierarchy;

/// A content type, named by its MIME type, with the conformance hierarchy of the shared MIME database (in place of
/// uniform type identifiers). A type whose subtype is "*" ("image/*") stands for every type of its media class.
class UniformType {
public:
    explicit UniformType(std::string mimeType);

    [[nodiscard]] static UniformType image() { return UniformType("image/*"); }
    [[nodiscard]] static UniformType audio() { return UniformType("audio/*"); }
    [[nodiscard]] static UniformType video() { return UniformType("video/*"); }
    /// All text; every "text/..." type derives from it.
    [[nodiscard]] static UniformType text() { return UniformType("text/plain"); }
    [[nodiscard]] static UniformType png() { return UniformType("image/png"); }
    [[nodiscard]] static UniformType jpeg() { return UniformType("image/jpeg"); }
    [[nodiscard]] static UniformType pdf() { return UniformType("application/pdf"); }
    [[nodiscard]] static UniformType json() { return UniformType("application/json"); }
    [[nodiscard]] static UniformType folder() { return UniformType("inode/directory"); }
    /// Any file's bytes: every type that is not a file-system object derives from it.
    [[nodiscard]] static UniformType data() { return UniformType("application/octet-stream"); }

    /// The content type of the file at `path` (symbolic links followed), read from its contents; absent when the file
    /// is missing or cannot be read.
    [[nodiscard]] static std::optional<UniformType> ofFile(const std::filesystem::path& path);

    [[nodiscard]] const std::string& mimeType() const { return mimeType_; }

    /// True when this type is `other`, or derives from it in the system's MIME database.
    [[nodiscard]] bool conforms(const UniformType& other) const;
    /// The same test against an explicit hierarchy.
    [[nodiscard]] bool conforms(const UniformType& other, const MIMETypeHierarchy& hierarchy) const;

    friend bool operator==(const UniformType&, const UniformType&) = default;

private:
    std::string mimeType_;
};

} // namespace Platform::Foundation
