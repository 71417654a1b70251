#include <FolderInsightServiceAPI/FileTypeCounts.hpp>

#include <FolderInsightServiceAPI/RecordEquality.hpp>

#include <utility>

namespace FolderInsightServiceAPI {

FileTypeCounts::FileTypeCounts(std::ptrdiff_t code, std::ptrdiff_t document, std::ptrdiff_t image, std::ptrdiff_t video,
                               std::ptrdiff_t audio, std::ptrdiff_t text, std::ptrdiff_t compressed,
                               std::ptrdiff_t system, std::ptrdiff_t app, std::ptrdiff_t other)
    : code_(code), document_(document), image_(image), video_(video), audio_(audio), text_(text),
      compressed_(compressed), system_(system), app_(app), other_(other) {}

bool operator==(const FileTypeCounts& a, const FileTypeCounts& b) {
    return detail::same(a.code_, b.code_) && detail::same(a.document_, b.document_) &&
           detail::same(a.image_, b.image_) && detail::same(a.video_, b.video_) && detail::same(a.audio_, b.audio_) &&
           detail::same(a.text_, b.text_) && detail::same(a.compressed_, b.compressed_) &&
           detail::same(a.system_, b.system_) && detail::same(a.app_, b.app_) && detail::same(a.other_, b.other_);
}

} // namespace FolderInsightServiceAPI
