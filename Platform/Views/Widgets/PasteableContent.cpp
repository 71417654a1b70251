#include <Platform/Views/Widgets/PasteableContent.hpp>

#include <QMimeData>

namespace Platform::Views {

bool hasPasteableContent(const QMimeData* source) {
    return source != nullptr && !source->formats().isEmpty();
}

} // namespace Platform::Views
