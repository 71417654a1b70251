/*
 * Describes a screenshot as a name, a size and a closure that builds a grid with one column per
 * image entry: large rendering, small rendering, asset name. The widgets are made when the closure
 * runs, not when the entry is made.
 */
#include <RuvoModule/Resources/Widgets/ModuleImagesScreenshot.hpp>

#include <RuvoModule/Resources/RuvoModuleAsset.hpp>
#include <RuvoModule/Resources/Widgets/ModuleImageIcons.hpp>

#include <QGridLayout>
#include <QLabel>

namespace RuvoModule {

Platform::Views::ScreenshotEntry moduleImagesScreenshot() {
    return {"module-images", QSize(440, 170), [] {
                auto root = std::make_unique<QWidget>();
                auto* layout = new QGridLayout(root.get());
                layout->setContentsMargins(16, 16, 16, 16);
                int column = 0;
                for (const auto& entry : RuvoModuleAsset::imageEntries()) {
                    const auto icon = image(*entry.image);
                    // The labels start without a parent; adding them to the layout, which is
                    // already installed on root, makes root own and delete them.
                    auto* small = new QLabel;
                    small->setPixmap(icon.pixmap(QSize(16, 16)));
                    small->setAlignment(Qt::AlignCenter);
                    auto* large = new QLabel;
                    large->setPixmap(icon.pixmap(QSize(48, 48)));
                    large->setAlignment(Qt::AlignCenter);
                    // The length is passed along because a string view need not end in a null
                    // character.
                    auto* name = new QLabel(QString::fromUtf8(entry.image->name().data(),
                                                              static_cast<qsizetype>(entry.image->name().size())));
                    name->setAlignment(Qt::AlignCenter);
                    layout->addWidget(large, 0, column);
                    layout->addWidget(small, 1, column);
                    layout->addWidget(name, 2, column);
                    ++column;
                }
                return root;
            }};
}

} // namespace RuvoModule
