#include <RuvoUIExtensions/Widgets/Effects/EffectsScreenshot.hpp>

#include <RuvoUIExtensions/Widgets/Effects/AdaptiveBlendEffects.hpp>
#include <RuvoUIExtensions/Widgets/Effects/GradientProgressView.hpp>

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QVBoxLayout>

#include <optional>

namespace RuvoUIExtensions {

namespace {

/// A horizontal sweep of colours for the blended panels to sit on.
class Backdrop final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QLinearGradient sweep(0, 0, width(), 0);
        sweep.setColorAt(0, QColor(230, 90, 70));
        sweep.setColorAt(0.5, QColor(90, 170, 110));
        sweep.setColorAt(1, QColor(70, 110, 220));
        painter.fillRect(rect(), sweep);
    }
};

QLabel* caption(const QString& text) {
    auto* label = new QLabel(text);
    label->setMinimumWidth(110);
    return label;
}

/// A tinted panel with a caption over it; the tint is blended, adaptively or for `scheme`, and the caption is not:
/// a caption blended with the tint would vanish into the backdrop.
QWidget* panel(const QString& text, std::optional<Platform::Views::ColorScheme> scheme = std::nullopt) {
    auto* holder = new QWidget;
    holder->setFixedSize(130, 60);
    auto* stack = new QGridLayout(holder);
    stack->setContentsMargins(0, 0, 0, 0);
    auto* tinted = new QWidget;
    stack->addWidget(tinted, 0, 0);
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    // Dark on a tile the blend lightens, light on one it darkens; an adaptive tile follows the window's scheme.
    const bool darkWindow = QApplication::palette().color(QPalette::Window).lightness() < 128;
    const auto blend =
        scheme.value_or(darkWindow ? Platform::Views::ColorScheme::dark : Platform::Views::ColorScheme::light);
    QPalette ink = label->palette();
    ink.setColor(QPalette::WindowText, blend == Platform::Views::ColorScheme::dark ? Qt::black : Qt::white);
    label->setPalette(ink);
    stack->addWidget(label, 0, 0);
    const QColor tint = QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.35f);
    if (!scheme) {
        background(*tinted, tint);
        return holder;
    }
    QPalette palette = tinted->palette();
    palette.setColor(tinted->backgroundRole(), tint);
    tinted->setPalette(palette);
    tinted->setAutoFillBackground(true);
    adaptiveBlendMode(*tinted, *scheme);
    return holder;
}

} // namespace

Platform::Views::ScreenshotEntry effectsScreenshot() {
    return {"ui-extensions-effects", QSize(480, 250), [] {
                auto root = std::make_unique<QWidget>();
                auto* column = new QVBoxLayout(root.get());
                auto* bars = new QGridLayout;
                bars->setHorizontalSpacing(12);
                const std::optional<double> fractions[] = {0.0, 0.5, 1.0};
                int row = 0;
                for (const auto fraction : fractions) {
                    bars->addWidget(caption(QStringLiteral("Progress %1").arg(*fraction)), row, 0);
                    auto* bar = new GradientProgressView(
                        gradient({{0.98, 0.45, 0.35, 1}, {0.95, 0.75, 0.2, 1}, {0.3, 0.75, 0.45, 1}}, 8, 4), fraction);
                    bars->addWidget(bar, row, 1, Qt::AlignVCenter);
                    ++row;
                }
                bars->addWidget(caption(QStringLiteral("Indeterminate")), row, 0);
                bars->addWidget(new GradientProgressView(gradient({{0.3, 0.5, 0.95, 1}}, 8, 4), std::nullopt), row, 1,
                                Qt::AlignVCenter);
                column->addLayout(bars);

                auto* backdrop = new Backdrop;
                backdrop->setFixedHeight(90);
                auto* panels = new QHBoxLayout(backdrop);
                panels->addWidget(panel(QStringLiteral("Adaptive")));
                panels->addWidget(panel(QStringLiteral("Plus lighter"), Platform::Views::ColorScheme::dark));
                panels->addWidget(panel(QStringLiteral("Plus darker"), Platform::Views::ColorScheme::light));
                column->addWidget(backdrop);
                column->addStretch();
                return root;
            }};
}

} // namespace RuvoUIExtensions
