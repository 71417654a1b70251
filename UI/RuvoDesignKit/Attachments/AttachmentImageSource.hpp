#pragma once

#include <string>

namespace RuvoDesignKit {

/// Where an attachment's picture came from. Views lay a content thumbnail out differently from an icon.
class AttachmentImageSource {
public:
    enum class Kind {
        /// The icon step's picture; `representationType` names the representation ("icon").
        quickLook,
        /// Decoded from the file itself: a bitmap image or the first PDF page.
        imageThumbnail,
        /// A generic icon; the generator never answers it.
        iconPlaceholder,
    };

    [[nodiscard]] static AttachmentImageSource quickLook(std::string representationType) {
        return AttachmentImageSource(Kind::quickLook, std::move(representationType));
    }
    [[nodiscard]] static AttachmentImageSource imageThumbnail() { return AttachmentImageSource(Kind::imageThumbnail); }
    [[nodiscard]] static AttachmentImageSource iconPlaceholder() {
        return AttachmentImageSource(Kind::iconPlaceholder);
    }

    [[nodiscard]] Kind kind() const { return kind_; }
    /// The payload of `quickLook`; empty for the other cases.
    [[nodiscard]] const std::string& representationType() const { return representationType_; }

    friend bool operator==(const AttachmentImageSource&, const AttachmentImageSource&) = default;

private:
    explicit AttachmentImageSource(Kind kind, std::string representationType = {})
        : kind_(kind), representationType_(std::move(representationType)) {}

    Kind kind_;
    std::string representationType_;
};

/// A picture for an attachment and where it came from; only the generator makes one.
template <typename Image> struct AttachmentImageOutputOf {
    Image image;
    AttachmentImageSource source;
};

} // namespace RuvoDesignKit
