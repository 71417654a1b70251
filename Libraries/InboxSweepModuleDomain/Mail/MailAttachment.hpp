#pragma once

#include <Platform/Foundation/FieldTable.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace InboxSweepModuleDomain {

/// The kind of file an attachment is, told from its MIME type and then its file name's extension.
class MailAttachmentFileType {
public:
    enum Case : std::uint8_t { document, pdf, image, video, audio, archive, other };

    constexpr MailAttachmentFileType(Case value) : value_(value) {}
    /// Exact MIME matches after lower-casing, apart from the "image/", "video/", "audio/" and "text/" prefixes; the
    /// extension decides when the MIME type says nothing.
    MailAttachmentFileType(const std::optional<std::string>& mimeType, const std::optional<std::string>& fileName);

    constexpr operator Case() const { return value_; }

    [[nodiscard]] static const std::array<MailAttachmentFileType, 7>& allCases();

private:
    Case value_;
};

/// The size class of a mail's attachments together.
class AttachmentSizeClass {
public:
    enum Case : std::uint8_t { large, average, small, withoutAttachments };

    static constexpr std::int64_t averageFrom = 1'048'576;
    static constexpr std::int64_t largeFrom = 5'242'880;

    constexpr AttachmentSizeClass(Case value) : value_(value) {}
    /// ≤ 0 bytes: none; below 1 MiB small; below 5 MiB average; large from 5 MiB.
    static constexpr AttachmentSizeClass ofTotalBytes(std::int64_t totalBytes) {
        if (totalBytes >= largeFrom) {
            return large;
        }
        if (totalBytes >= averageFrom) {
            return average;
        }
        return totalBytes >= 1 ? small : withoutAttachments;
    }

    constexpr operator Case() const { return value_; }

    [[nodiscard]] static const std::array<AttachmentSizeClass, 4>& allCases();

private:
    Case value_;
};

/// One attachment of a mail; `name` is empty when the provider gave none.
class MailAttachment {
public:
    MailAttachment(std::string name, std::int64_t sizeBytes, MailAttachmentFileType fileType)
        : name_(std::move(name)), sizeBytes_(sizeBytes), fileType_(fileType) {}

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] std::int64_t sizeBytes() const { return sizeBytes_; }
    [[nodiscard]] MailAttachmentFileType fileType() const { return fileType_; }

private:
    std::string name_;
    std::int64_t sizeBytes_;
    MailAttachmentFileType fileType_;

public:
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::canonical>(field("name", &MailAttachment::name_),
                                                   field("sizeBytes", &MailAttachment::sizeBytes_),
                                                   field("fileType", &MailAttachment::fileType_));
    }();
    template <std::same_as<MailAttachment> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace InboxSweepModuleDomain

template <> struct std::hash<InboxSweepModuleDomain::MailAttachmentFileType> {
    std::size_t operator()(InboxSweepModuleDomain::MailAttachmentFileType value) const noexcept {
        return static_cast<std::size_t>(static_cast<InboxSweepModuleDomain::MailAttachmentFileType::Case>(value));
    }
};
template <> struct std::hash<InboxSweepModuleDomain::AttachmentSizeClass> {
    std::size_t operator()(InboxSweepModuleDomain::AttachmentSizeClass value) const noexcept {
        return static_cast<std::size_t>(static_cast<InboxSweepModuleDomain::AttachmentSizeClass::Case>(value));
    }
};
