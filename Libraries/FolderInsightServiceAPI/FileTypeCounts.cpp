/*
 * Stores and compares the ten per-bucket file counts; a total, if wanted, has to be added up by
 * the reader.
 */
#include <FolderInsightServiceAPI/FileTypeCounts.hpp>

#include <Platform/Foundation/ValueEquality.hpp>

#include <utility>

namespace FolderInsightServiceAPI {

// The arguments are told apart by position only, since they have the same type. Passing 3 first
// and 5 second gives code() 3 and document() 5; swapping them compiles without complaint.
FileTypeCounts::FileTypeCounts(std::ptrdiff_t code, std::ptrdiff_t document, std::ptrdiff_t image, std::ptrdiff_t video,
                               std::ptrdiff_t audio, std::ptrdiff_t text, std::ptrdiff_t compressed,
                               std::ptrdiff_t system, std::ptrdiff_t app, std::ptrdiff_t other)
    : code_(code), document_(document), image_(image), video_(video), audio_(audio), text_(text),
      compressed_(compressed), system_(system), app_(app), other_(other) {}

bool operator==(const FileTypeCounts& a, const FileTypeCounts& b) {
    // The chain stops at the first bucket that differs. Two records with the same number of files
    // in total are still unequal when the files fall into different buckets.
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
