/*
 * Builds a contact sheet of the module's images for the screenshot entry. The widget tree is made
 * inside the lambda, so no image is loaded until the entry's builder runs.
 */
#include <InboxSweepModule/Resources/Widgets/ModuleImagesScreenshot.hpp>

#include <InboxSweepModule/Resources/Widgets/ModuleImages.hpp>

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>

namespace InboxSweepModule {

Platform::Views::ScreenshotEntry moduleImagesScreenshot() {
    return {"inbox-sweep-images", QSize(1120, 520), [] {
                constexpr int columns = 7;
                constexpr int box = 72;
                auto root = std::make_unique<QWidget>();
                auto* layout = new QGridLayout(root.get());
                layout->setContentsMargins(16, 16, 16, 16);
                int index = 0;
                for (const auto image : InboxSweepModuleAsset::Images::Images::allCases()) {
                    // Created without a parent; `addWidget` below hands both labels to `root`,
                    // which deletes them with itself.
                    auto* picture = new QLabel;
                    const auto pixmap = QPixmap::fromImage(qImage(image));
                    // Larger images shrink to fit and smaller ones keep their size: 144 by 72
                    // becomes 72 by 36, while 24 by 24 is untouched.
                    picture->setPixmap(pixmap.width() > box || pixmap.height() > box
                                           ? pixmap.scaled(box, box, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                           : pixmap);
                    picture->setAlignment(Qt::AlignCenter);
                    picture->setFixedHeight(box);
                    const auto name = image.assetName();
                    auto* label = new QLabel(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
                    label->setAlignment(Qt::AlignCenter);
                    // Every line of images takes two grid rows, pictures above names: index 9
                    // lands in row 2, column 2, with its name in row 3.
                    const int row = (index / columns) * 2;
                    layout->addWidget(picture, row, index % columns);
                    layout->addWidget(label, row + 1, index % columns);
                    ++index;
                }
                return root;
            }};
}

} // namespace InboxSweepModule
