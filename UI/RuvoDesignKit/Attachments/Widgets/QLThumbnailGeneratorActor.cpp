#include <RuvoDesignKit/Attachments/Widgets/QLThumbnailGeneratorActor.hpp>

#include <RuvoDesignKit/Attachments/AttachmentThumbnailError.hpp>
#include <RuvoDesignKit/Attachments/Widgets/IconThemeLookup.hpp>

#include <Platform/Concurrency/SerialExecutor.hpp>

#include <QMimeDatabase>
#include <QMimeType>

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <string>
#include <vector>

namespace RuvoDesignKit {

QLThumbnailGeneratorActor& QLThumbnailGeneratorActor::shared() {
    static QLThumbnailGeneratorActor actor(IconThemeLookup::shared(),
                                           std::make_shared<Platform::Concurrency::SerialExecutor>(
                                               "attachment-icons", Platform::Concurrency::QualityOfService::utility));
    return actor;
}

QLThumbnailGeneratorActor::QLThumbnailGeneratorActor(const IconThemeLookup& icons,
                                                     std::shared_ptr<Platform::Concurrency::SerialExecutor> executor)
    : icons_(icons), executor_(std::move(executor)) {}

AttachmentIconRepresentation<QImage> QLThumbnailGeneratorActor::generateThumbnail(const Platform::Foundation::URL& url,
                                                                                  Platform::Views::Size size,
                                                                                  double scale) const {
    const auto path = url.path();
    const double wanted = std::max(size.width, size.height) * scale;
    const int pixels = std::isfinite(wanted) ? static_cast<int>(std::clamp(std::ceil(wanted), 1.0, 4096.0)) : 1;
    return executor_
        ->submit([&icons = icons_, path, pixels]() -> AttachmentIconRepresentation<QImage> {
            struct stat status {};
            if (::stat(path.c_str(), &status) != 0) {
                throw AttachmentThumbnailError(AttachmentThumbnailError::posixDomain, errno);
            }
            const QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromStdString(path));
            const std::vector<std::string> names{type.iconName().toStdString(), type.genericIconName().toStdString(),
                                                 "application-x-generic"};
            auto image = icons.image(names, pixels);
            if (!image) {
                throw AttachmentThumbnailError(AttachmentThumbnailError::iconDomain,
                                               AttachmentThumbnailError::noIconCode);
            }
            return {std::move(*image), "icon"};
        })
        .value();
}

} // namespace RuvoDesignKit
