#include <RuvoDesignKit/Widgets/Tokens/DesignTokensScreenshot.hpp>

#include <RuvoDesignKit/Tokens/CompactForm.hpp>
#include <RuvoDesignKit/Tokens/PlaySound.hpp>
#include <RuvoDesignKit/Tokens/UIConstants.hpp>
#include <RuvoDesignKit/Widgets/Tokens/CatalogVariant.hpp>

#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <array>
#include <vector>

namespace RuvoDesignKit {

namespace {

/// A filled square with one of the corner radii, its name under it.
class RadiusSwatch final : public QWidget {
public:
    RadiusSwatch(double radius, QString name) : radius_(radius), name_(std::move(name)) { setFixedSize(80, 96); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Highlight));
        painter.drawRoundedRect(QRectF(4, 4, 72, 72), radius_, radius_);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(0, 78, width(), 18), Qt::AlignCenter, QStringLiteral("%1 %2").arg(name_).arg(radius_));
    }

private:
    double radius_;
    QString name_;
};

/// Blocks set apart by one of the spacings.
std::unique_ptr<QWidget> spacingRow(double spacing, const QString& name) {
    auto row = std::make_unique<QWidget>();
    auto* layout = new QHBoxLayout(row.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(QStringLiteral("%1 %2").arg(name).arg(spacing));
    caption->setFixedWidth(90);
    layout->addWidget(caption);
    auto* blocks = new QHBoxLayout;
    blocks->setSpacing(static_cast<int>(spacing));
    for (int block = 0; block < 4; ++block) {
        auto* square = new QLabel;
        square->setFixedSize(20, 20);
        square->setAutoFillBackground(true);
        square->setBackgroundRole(QPalette::Highlight);
        blocks->addWidget(square);
    }
    layout->addLayout(blocks);
    layout->addStretch();
    return row;
}

/// The environment values of the tokens as the widget reads them where it stands.
class EnvironmentReadout final : public QLabel {
public:
    EnvironmentReadout() { refresh(); }

protected:
    bool event(QEvent* event) override {
        if (event->type() == Platform::Views::EnvironmentChange::eventType() || event->type() == QEvent::Show) {
            refresh();
        }
        return QLabel::event(event);
    }

private:
    void refresh() {
        const auto values = Platform::Views::environment(*this);
        const auto player = values.get(playSound);
        const bool silent = player.target<void (*)(SoundEffect)>() != nullptr &&
                            *player.target<void (*)(SoundEffect)>() == &playNoSound;
        setText(QStringLiteral("isInCompactForm: %1\nplaySound: %2")
                    .arg(values.get(isInCompactForm) ? "true" : "false", silent ? "plays nothing" : "a player"));
    }
};

std::vector<CatalogVariant> variants() {
    std::vector<CatalogVariant> variants;
    variants.emplace_back("Corner radii", [] {
        auto row = std::make_unique<QWidget>();
        auto* layout = new QHBoxLayout(row.get());
        layout->setContentsMargins(0, 0, 0, 0);
        using namespace UIConstants::Corner;
        const std::array radii{radius0, radius1, radius2, radius3, radius4, radius5};
        for (std::size_t index = 0; index < radii.size(); ++index) {
            layout->addWidget(new RadiusSwatch(radii[index], QStringLiteral("radius%1").arg(index)));
        }
        layout->addStretch();
        return row;
    });
    variants.emplace_back("Spacings", [] {
        auto column = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(column.get());
        layout->setContentsMargins(0, 0, 0, 0);
        using namespace UIConstants::Layout;
        const std::array spacings{spacing0, spacing1, spacing2, spacing3, spacing4};
        for (std::size_t index = 0; index < spacings.size(); ++index) {
            layout->addWidget(spacingRow(spacings[index], QStringLiteral("spacing%1").arg(index)).release());
        }
        return column;
    });
    variants.emplace_back("Animation", [] {
        const auto spring = ruvoSpring();
        return std::make_unique<QLabel>(
            QStringLiteral("fast %1 s, default %2 s, long %3 s\nruvoSpring: response %4, damping %5, blend %6")
                .arg(UIAnimation::fastDuration)
                .arg(UIAnimation::defaultDuration)
                .arg(UIAnimation::longDuration)
                .arg(spring.response())
                .arg(spring.dampingFraction())
                .arg(spring.blendDuration()));
    });
    variants.emplace_back("Environment under no setter", [] { return std::make_unique<EnvironmentReadout>(); });
    variants.emplace_back("Environment under a setter of both values", [] {
        auto host = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(host.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new EnvironmentReadout);
        Platform::Views::setEnvironmentValue(*host, isInCompactForm, true);
        Platform::Views::setEnvironmentValue(*host, playSound, PlaySoundAction([](SoundEffect) {}));
        return host;
    });
    return variants;
}

} // namespace

Platform::Views::ScreenshotEntry designTokensScreenshot() {
    return {"design-tokens", QSize(560, 580), [] {
                auto root = std::make_unique<QWidget>();
                auto* layout = new QVBoxLayout(root.get());
                const auto margin = static_cast<int>(UIConstants::Layout::chatInnerPadding);
                layout->setContentsMargins(margin, margin, margin, margin);
                layout->setSpacing(static_cast<int>(UIConstants::Layout::spacing2));
                for (const auto& variant : variants()) {
                    auto* caption = new QLabel(QString::fromStdString(variant.label));
                    QFont font = caption->font();
                    font.setBold(true);
                    caption->setFont(font);
                    layout->addWidget(caption);
                    layout->addWidget(variant.view().release());
                }
                layout->addStretch();
                return root;
            }};
}

} // namespace RuvoDesignKit
