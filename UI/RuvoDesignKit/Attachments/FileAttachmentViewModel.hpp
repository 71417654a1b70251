#pragma once

#include <RuvoDesignKit/Attachments/AttachmentDateFormatter.hpp>

#include <Platform/Concurrency/Observation.hpp>
#include <Platform/Foundation/URL.hpp>

#include <optional>
#include <string>

namespace RuvoDesignKit {

/// What a file row shows about its file beside the picture. Main thread only; every field but `url` is observed,
/// and `reload` writes only the fields whose value changes.
class FileAttachmentViewModel {
public:
    explicit FileAttachmentViewModel(Platform::Foundation::URL url);

    [[nodiscard]] const Platform::Foundation::URL& url() const { return url_; }

    Platform::Concurrency::Observed<bool> fileExists{false};
    /// The parent folder's name; set whether or not the file exists.
    Platform::Concurrency::Observed<std::string> enclosingDirectoryName;
    /// The modification day: the texts for today and yesterday, else "d MMM" (never a year).
    Platform::Concurrency::Observed<std::optional<std::string>> lastModifiedDate;
    /// The modification time in the locale's short time style.
    Platform::Concurrency::Observed<std::optional<std::string>> lastModifiedTime;

    /// Reads the file system again, synchronously: a missing file, or attributes that cannot be read, leave the
    /// date and time absent.
    void reload();

    /// "d MMM" in the locale current at the first use.
    [[nodiscard]] static const AttachmentDateFormatter& dateFormatter();
    /// The short time style in the locale current at the first use.
    [[nodiscard]] static const AttachmentDateFormatter& timeFormatter();

private:
    Platform::Foundation::URL url_;
};

} // namespace RuvoDesignKit
