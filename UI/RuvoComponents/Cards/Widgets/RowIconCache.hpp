#pragma once

#include <Platform/Foundation/Data.hpp>
#include <Platform/Foundation/SHA256.hpp>

#include <QImage>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace RuvoComponents {

/// Row icons decoded from their encoded data, kept for the life of the cache. An entry is keyed by the row id and
/// the data's digest, so two cards whose rows share an id but not an image each show their own; each distinct
/// image is decoded once, and data that does not decode is not remembered. Main thread only.
class RowIconCache {
public:
    /// An empty image for data that is not an image.
    using Decode = std::function<QImage(const Platform::Foundation::Data&)>;

    explicit RowIconCache(Decode decode = decodeImage);

    /// The icon of the row, none without data or when the data does not decode.
    [[nodiscard]] std::optional<QImage> icon(const std::string& rowID,
                                             const std::optional<Platform::Foundation::Data>& data);

    /// The cache the rows share, for the whole process.
    [[nodiscard]] static RowIconCache& shared();
    /// The toolkit's reading of PNG, JPEG and the other formats it knows.
    [[nodiscard]] static QImage decodeImage(const Platform::Foundation::Data& data);

private:
    Decode decode_;
    std::map<std::pair<std::string, Platform::Foundation::SHA256::Digest>, QImage> images_;
};

} // namespace RuvoComponents
