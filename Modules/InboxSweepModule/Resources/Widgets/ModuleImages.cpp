/*
 * Draws a module SVG into a QImage. The overload for a case and `InboxSweepModuleImages::image`
 * both end in the overload that takes a bundle, where the loading, the failure check and the
 * drawing happen.
 */
#include <InboxSweepModule/Resources/Widgets/ModuleImages.hpp>

#include <InboxSweepModule/Resources/InboxSweepModuleResources.hpp>

#include <RuvoDesignKit/Tokens/ResourceTables.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitImages.hpp>

#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <string>

namespace InboxSweepModule {

QImage qImage(InboxSweepModuleAsset::Images::Images image) {
    return InboxSweepModuleAsset::image(image).image();
}

QImage qImage(const InboxSweepModuleImages& image, const Platform::Foundation::Bundle& bundle) {
    const auto file = RuvoDesignKit::imageFile(image.name(), bundle);
    QSvgRenderer renderer;
    // The order matters: `file` is dereferenced only once it is known to exist, and the size is
    // read after loading. An empty size would give a null image, so it counts as a failed load.
    if (!file || !renderer.load(QString::fromStdString(file->string())) || renderer.defaultSize().isEmpty()) {
        RuvoDesignKit::detail::stopOnPackagingFault("Unable to load image asset named " + image.name() + ".");
    }
    QImage result(renderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and the SVG may leave parts of it unpainted.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    renderer.render(&painter);
    return result;
}

QImage InboxSweepModuleImages::image() const {
    return qImage(*this, InboxSweepModuleResources::bundle());
}

} // namespace InboxSweepModule
