#include <RuvoComponents/Cards/Widgets/RowIconCache.hpp>

#include <cstddef>
#include <limits>
#include <string_view>

namespace RuvoComponents {

RowIconCache::RowIconCache(Decode decode) : decode_(std::move(decode)) {}

std::optional<QImage> RowIconCache::icon(const std::string& rowID,
                                         const std::optional<Platform::Foundation::Data>& data) {
    if (!data) {
        return std::nullopt;
    }
    const auto& bytes = data->bytes();
    auto key = std::pair(rowID, Platform::Foundation::SHA256::hash(
                                    std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
    if (const auto found = images_.find(key); found != images_.end()) {
        return found->second;
    }
    QImage image = decode_(*data);
    if (image.isNull()) {
        return std::nullopt;
    }
    images_.emplace(std::move(key), image);
    return image;
}

RowIconCache& RowIconCache::shared() {
    static RowIconCache cache;
    return cache;
}

QImage RowIconCache::decodeImage(const Platform::Foundation::Data& data) {
    const auto& bytes = data.bytes();
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return {};
    }
    return QImage::fromData(bytes.data(), static_cast<int>(bytes.size()));
}

} // namespace RuvoComponents
