/*
 * Builds a sample sheet of the background materials, one row per material with a caption, the
 * translucent look and the classic look, followed by two rows for the hovered and pressed tips
 * card. Each sample is a real SurfaceFrame around a centred label, set up with fixed states so the
 * picture doesn't depend on a pointer or an animation.
 */
#include <RuvoDesignKit/Materials/Widgets/MaterialsScreenshot.hpp>

#include <RuvoDesignKit/Materials/Widgets/SurfaceFrame.hpp>

#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

namespace RuvoDesignKit {

namespace {

/// A window-coloured field with a band of colour across it, so translucent looks show what they blend with.
class MaterialsBackdrop final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        // The gradient runs from the top left to the bottom right corner. Its stops have alpha 90
        // to 110 out of 255, so the window colour filled first shows through.
        QLinearGradient band(0, 0, width(), height());
        band.setColorAt(0, QColor(230, 120, 90, 110));
        band.setColorAt(0.5, QColor(110, 180, 140, 90));
        band.setColorAt(1, QColor(90, 130, 230, 110));
        painter.fillRect(rect(), band);
    }
};

// The label has no parent yet; adding it to the grid hands it to the backdrop.
QLabel* caption(const QString& text, bool header = false) {
    auto* label = new QLabel(text);
    auto font = label->font();
    font.setPointSizeF(header ? 12 : 11);
    font.setBold(header);
    label->setFont(font);
    return label;
}

SurfaceFrame* sample(BackgroundMaterialType material, bool isClassic, bool isPressed = false, bool isHovering = false,
                     const QString& text = {}) {
    // The raw name is passed with its length because a string view need not end in a null
    // character.
    auto* label = new QLabel(
        text.isEmpty() ? QString::fromUtf8(rawValue(material).data(), qsizetype(rawValue(material).size())) : text);
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(10);
    auto* frame = new SurfaceFrame(label);
    frame->setFixedSize(190, 44);
    frame->setBackgroundStyle(material, 12, std::nullopt, isClassic, isPressed);
    // Must come after setBackgroundStyle: the frame ignores hover until its treatment holds a
    // hover step, and a change of material clears the flag. Without animation the hovered look is
    // complete at once.
    frame->setHovering(isHovering, false);
    return frame;
}

} // namespace

// The lambda makes the widgets when it is called, not when the entry is created.
Platform::Views::ScreenshotEntry materialsScreenshot() {
    return {
        "materials", QSize(640, 900), [] {
            auto backdrop = std::make_unique<MaterialsBackdrop>();
            auto* grid = new QGridLayout(backdrop.get());
            grid->setContentsMargins(20, 16, 20, 16);
            grid->setHorizontalSpacing(18);
            grid->setVerticalSpacing(12);
            grid->addWidget(caption(QStringLiteral("Material"), true), 0, 0);
            grid->addWidget(caption(QStringLiteral("Translucent"), true), 0, 1, Qt::AlignCenter);
            grid->addWidget(caption(QStringLiteral("Classic"), true), 0, 2, Qt::AlignCenter);
            // Row 0 holds the headers. With n materials the loop fills rows 1 to n, leaving row at
            // n + 1 for the hovered tips and then n + 2 for the pressed ones.
            int row = 1;
            for (const auto material : allBackgroundMaterialTypes()) {
                const auto name = rawValue(material);
                grid->addWidget(caption(QString::fromUtf8(name.data(), qsizetype(name.size()))), row, 0);
                grid->addWidget(sample(material, false), row, 1);
                grid->addWidget(sample(material, true), row, 2);
                ++row;
            }
            grid->addWidget(caption(QStringLiteral("tips, hovered")), row, 0);
            grid->addWidget(sample(BackgroundMaterialType::tips, false, false, true, QStringLiteral("hovered")), row,
                            1);
            grid->addWidget(sample(BackgroundMaterialType::tips, true, false, true, QStringLiteral("hovered")), row, 2);
            ++row;
            grid->addWidget(caption(QStringLiteral("tips, pressed")), row, 0);
            grid->addWidget(sample(BackgroundMaterialType::tips, false, true, false, QStringLiteral("pressed")), row,
                            1);
            grid->addWidget(sample(BackgroundMaterialType::tips, true, true, false, QStringLiteral("pressed")), row, 2);
            // The empty row below the last one takes the spare height, which keeps the samples
            // together at the top.
            grid->setRowStretch(row + 1, 1);
            return std::unique_ptr<QWidget>(std::move(backdrop));
        }};
}

} // namespace RuvoDesignKit
