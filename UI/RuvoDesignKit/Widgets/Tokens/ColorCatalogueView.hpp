#pragma once

#include <Platform/Views/Widgets/ScreenshotEntry.hpp>

#include <QWidget>

namespace RuvoDesignKit {

/// Every colour of the kit's catalogue as a swatch with its asset name, in catalogue order, resolved for the
/// colour scheme the view sees each time it draws.
class ColorCatalogueView final : public QWidget {
    Q_OBJECT

public:
    explicit ColorCatalogueView(QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// "design-kit-colors": the colour catalogue view.
[[nodiscard]] Platform::Views::ScreenshotEntry designKitColorsScreenshot();

} // namespace RuvoDesignKit
