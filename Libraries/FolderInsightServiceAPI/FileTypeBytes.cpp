/*
 * Stores and compares the ten per-bucket byte totals, with no summing or range check of its own.
 */
#include <FolderInsightServiceAPI/FileTypeBytes.hpp>

#include <Platform/Foundation/ValueEquality.hpp>

#include <utility>

namespace FolderInsightServiceAPI {

// All ten parameters share one type, so swapped arguments still compile and land in the wrong
// bucket. Position alone decides: with 100 first and 40 third, code() returns 100 and image()
// returns 40.
FileTypeBytes::FileTypeBytes(std::int64_t code, std::int64_t document, std::int64_t image, std::int64_t video,
                             std::int64_t audio, std::int64_t text, std::int64_t compressed, std::int64_t system,
                             std::int64_t app, std::int64_t other)
    : code_(code), document_(document), image_(image), video_(video), audio_(audio), text_(text),
      compressed_(compressed), system_(system), app_(app), other_(other) {}

bool operator==(const FileTypeBytes& a, const FileTypeBytes& b) {
    // Buckets are compared one by one, not by their sum: 100 bytes of code and 100 bytes of video
    // are unequal. A new bucket must be added here too, or differences in it go unnoticed.
    return Platform::Foundation::valuesEqual(a.code_, b.code_) &&
           Platform::Foundation::valuesEqual(a.document_, b.document_) &&
           Platform::Foundation::valuesEqual(a.image_, b.image_) &&
           Platform::Foundation::valuesEqual(a.video_, b.video_) &&
           Platform::Foundation::valuesEqual(a.audio_, b.audio_) &&
           Platform::Foundation::valuesEqual(a.text_, b.text_) &&
           Platform::Foundation::valuesEqual(a.compressed_, b.compressed_) &&
           Platform::Foundation::valuesEqual(a.system_, b.system_) &&
           Platform::Foundation::valuesEqual(a.app_, b.app_) && Platform::Foundation::valuesEqual(a.other_, b.other_);
}

} // namespace FolderInsightServiceAPI
