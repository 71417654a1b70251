/*
 * Declares an immutable-by-interface record of byte totals: the constructor fills the buckets and
 * the accessors read them back, with no setters between.
 */
#pragma once

#include <cstddef>
#include <cstdint>

namespace FolderInsightServiceAPI {

/// Bytes per file-type bucket, in the buckets of `FileTypeCounts`.
class FileTypeBytes {
public:
    // The parameter order matches the field order below and the order in `FileTypeCounts`, so a
    // change to one needs the same change in the other.
    FileTypeBytes(std::int64_t code, std::int64_t document, std::int64_t image, std::int64_t video, std::int64_t audio,
                  std::int64_t text, std::int64_t compressed, std::int64_t system, std::int64_t app,
                  std::int64_t other);

    [[nodiscard]] std::int64_t code() const { return code_; }
    [[nodiscard]] std::int64_t document() const { return document_; }
    [[nodiscard]] std::int64_t image() const { return image_; }
    [[nodiscard]] std::int64_t video() const { return video_; }
    [[nodiscard]] std::int64_t audio() const { return audio_; }
    [[nodiscard]] std::int64_t text() const { return text_; }
    [[nodiscard]] std::int64_t compressed() const { return compressed_; }
    [[nodiscard]] std::int64_t system() const { return system_; }
    [[nodiscard]] std::int64_t app() const { return app_; }
    [[nodiscard]] std::int64_t other() const { return other_; }

    // A friend because it reads the private fields directly.
    friend bool operator==(const FileTypeBytes& a, const FileTypeBytes& b);

private:
    // None of these has a default value; the constructor must initialise each one, or reading it
    // would be undefined.
    std::int64_t code_;
    std::int64_t document_;
    std::int64_t image_;
    std::int64_t video_;
    std::int64_t audio_;
    std::int64_t text_;
    std::int64_t compressed_;
    std::int64_t system_;
    std::int64_t app_;
    std::int64_t other_;
};

} // namespace FolderInsightServiceAPI
