/*
 * Looks up two fixed names in the shared icon theme; a missing icon becomes a null QImage, so test
 * `isNull()`.
 */
#include <RuvoDesignKit/Attachments/Widgets/AttachmentIcons.hpp>

#include <RuvoDesignKit/Attachments/Widgets/IconThemeLookup.hpp>

namespace RuvoDesignKit {

QImage genericDataIcon(int pixels) {
    return IconThemeLookup::shared().image("application-x-generic", pixels).value_or(QImage());
}

QImage folderIcon(int pixels) {
    return IconThemeLookup::shared().image("folder", pixels).value_or(QImage());
}

} // namespace RuvoDesignKit
