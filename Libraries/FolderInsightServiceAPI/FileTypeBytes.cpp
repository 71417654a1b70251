#include <FolderInsightServiceAPI/FileTypeBytes.hpp>

#include <FolderInsightServiceAPI/RecordEquality.hpp>

#include <utility>

namespace FolderInsightServiceAPI {

FileTypeBytes::FileTypeBytes(std::int64_t code, std::int64_t document, std::int64_t image, std::int64_t video,
                             std::int64_t audio, std::int64_t text, std::int64_t compressed, std::int64_t system,
                             std::int64_t app, std::int64_t other)
    : code_(code), document_(document), image_(image), video_(video), audio_(audio), text_(text),
      compressed_(compressed), system_(system), app_(app), other_(other) {}

bool operator==(const FileTypeBytes& a, const FileTypeBytes& b) {
    return detail::same(a.code_, b.code_) && detail::same(a.document_, b.document_) &&
           detail::same(a.image_, b.image_) && detail::same(a.video_, b.video_) && detail::same(a.audio_, b.audio_) &&
           detail::same(a.text_, b.text_) && detail::same(a.compressed_, b.compressed_) &&
           detail::same(a.system_, b.system_) && detail::same(a.app_, b.app_) && detail::same(a.other_, b.other_);
}

} // namespace FolderInsightServiceAPI
