#include <RuvoComponents/Widgets/Strings/ComponentImages.hpp>

#include <RuvoComponents/Strings/RuvoComponentsAsset.hpp>

#include <RuvoDesignKit/Tokens/UIConstants.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace RuvoComponents {

QIcon image(const RuvoComponentsImages& asset) {
    return image(asset, RuvoComponentsResources::bundle());
}

QIcon image(const RuvoComponentsImages& asset, const Platform::Foundation::Bundle& bundle) {
    return RuvoDesignKit::toQIcon(asset.image(bundle));
}

Platform::Views::ScreenshotEntry componentsImagesScreenshot() {
    return {"components-images", QSize(600, 300), [] {
                auto root = std::make_unique<QWidget>();
                auto* grid = new QGridLayout(root.get());
                const auto margin = static_cast<int>(RuvoDesignKit::UIConstants::Layout::chatInnerPadding);
                grid->setContentsMargins(margin, margin, margin, margin);
                grid->setSpacing(static_cast<int>(RuvoDesignKit::UIConstants::Layout::spacing3));
                constexpr int columns = 4;
                int index = 0;
                for (const auto& entry : RuvoComponentsAsset::imageEntries()) {
                    auto* cell = new QWidget;
                    auto* column = new QVBoxLayout(cell);
                    column->setContentsMargins(0, 0, 0, 0);
                    auto* picture = new QLabel;
                    picture->setObjectName(QString::fromUtf8(entry.image->name().data(),
                                                             static_cast<qsizetype>(entry.image->name().size())));
                    picture->setPixmap(image(*entry.image).pixmap(QSize(64, 64)));
                    picture->setAlignment(Qt::AlignCenter);
                    column->addWidget(picture);
                    auto* caption = new QLabel(picture->objectName());
                    caption->setAlignment(Qt::AlignCenter);
                    column->addWidget(caption);
                    grid->addWidget(cell, index / columns, index % columns);
                    ++index;
                }
                grid->setRowStretch(grid->rowCount(), 1);
                return root;
            }};
}

} // namespace RuvoComponents
