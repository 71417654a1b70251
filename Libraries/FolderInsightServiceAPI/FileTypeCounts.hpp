/*
 * Declares the file-count record that goes with the byte totals: the same ten buckets in the same
 * order, but holding numbers of files, set once through the constructor and then read through
 * accessors.
 */
#pragma once

#include <cstddef>
#include <cstdint>

namespace FolderInsightServiceAPI {

/// Files per file-type bucket of the folder index's extension table.
class FileTypeCounts {
public:
    // Negative counts are not rejected, although the type is signed; the caller supplies sensible
    // numbers.
    FileTypeCounts(std::ptrdiff_t code, std::ptrdiff_t document, std::ptrdiff_t image, std::ptrdiff_t video,
                   std::ptrdiff_t audio, std::ptrdiff_t text, std::ptrdiff_t compressed, std::ptrdiff_t system,
                   std::ptrdiff_t app, std::ptrdiff_t other);

    [[nodiscard]] std::ptrdiff_t code() const { return code_; }
    [[nodiscard]] std::ptrdiff_t document() const { return document_; }
    [[nodiscard]] std::ptrdiff_t image() const { return image_; }
    [[nodiscard]] std::ptrdiff_t video() const { return video_; }
    [[nodiscard]] std::ptrdiff_t audio() const { return audio_; }
    [[nodiscard]] std::ptrdiff_t text() const { return text_; }
    [[nodiscard]] std::ptrdiff_t compressed() const { return compressed_; }
    [[nodiscard]] std::ptrdiff_t system() const { return system_; }
    [[nodiscard]] std::ptrdiff_t app() const { return app_; }
    [[nodiscard]] std::ptrdiff_t other() const { return other_; }

    // Needs friend access to the private fields; a bucket added below must also join this
    // comparison.
    friend bool operator==(const FileTypeCounts& a, const FileTypeCounts& b);

private:
    // Kept in the constructor's parameter order, so the initialiser list runs in the order it is
    // written.
    std::ptrdiff_t code_;
    std::ptrdiff_t document_;
    std::ptrdiff_t image_;
    std::ptrdiff_t video_;
    std::ptrdiff_t audio_;
    std::ptrdiff_t text_;
    std::ptrdiff_t compressed_;
    std::ptrdiff_t system_;
    std::ptrdiff_t app_;
    std::ptrdiff_t other_;
};

} // namespace FolderInsightServiceAPI
