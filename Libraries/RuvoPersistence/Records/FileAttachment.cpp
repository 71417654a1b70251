/*
 * Converts between a message's attached files and their rows, of which only the path survives the
 * way back.
 */
#include <RuvoPersistence/Records/FileAttachment.hpp>

namespace RuvoPersistence {

FileAttachment FileAttachment::from(const RuvoDomain::FileSystemItem& item, const DatabaseUUID& messageID) {
    // Each call draws a new random id, so one item converted twice gives two unequal rows.
    return {DatabaseUUID(Platform::Foundation::UUID::random()), messageID, item.url.path()};
}

std::vector<RuvoDomain::FileSystemItem> FileAttachment::items(const std::vector<FileAttachment>& rows) {
    std::vector<RuvoDomain::FileSystemItem> items;
    items.reserve(rows.size());
    for (const FileAttachment& row : rows) {
        items.push_back({Platform::Foundation::URL::fileURL(row.filePath)});
    }
    return items;
}

} // namespace RuvoPersistence
