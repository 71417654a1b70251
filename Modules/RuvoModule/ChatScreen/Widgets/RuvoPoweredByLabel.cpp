/*
 * Builds the white header texts once, in two constructors: a row of caption, glowing icon and
 * name, and a subtitle label. Shared helpers give the labels their font and a minimum height that
 * leaves room for descenders.
 */
#include <RuvoModule/ChatScreen/Widgets/RuvoPoweredByLabel.hpp>

#include <RuvoModule/ChatScreen/PoweredBy.hpp>
#include <RuvoModule/Resources/RuvoModuleAsset.hpp>
#include <RuvoModule/Resources/RuvoModuleStrings.hpp>
#include <RuvoModule/Resources/Widgets/ModuleImageIcons.hpp>

#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <Platform/Views/Widgets/Accessibility.hpp>

#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>

#include <cmath>

namespace RuvoModule {

namespace {

QFont headerFont(double size, QFont::Weight weight) {
    QFont font;
    font.setPointSizeF(size);
    font.setWeight(weight);
    return font;
}

/// At least as high as the face's ascent and descent: the whole-point metrics a label sizes itself by may round
/// them down, which cuts the tail of a "y" at its foot.
void keepDescent(QLabel& label) {
    // The metrics come from the label's current font, so the font must be set before this call. An
    // ascent of 12.4 and a descent of 3.3 add up to 15.7 and give a minimum of 16.
    const QFontMetricsF metrics(label.font(), &label);
    label.setMinimumHeight(static_cast<int>(std::ceil(metrics.ascent() + metrics.descent())));
}

QLabel* textLabel(const std::string& text, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(QString::fromStdString(text), parent);
    label->setFont(headerFont(13, QFont::Bold));
    keepDescent(*label);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

RuvoPoweredByLabel::RuvoPoweredByLabel(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(textLabel(RuvoModuleStrings::Home::poweredBy(), Qt::white, this), 0, Qt::AlignVCenter);

    // The nested row sets icon and name 6 apart, closer than the 8 that separates the pair from
    // the caption.
    auto* name = new QHBoxLayout;
    name->setSpacing(6);
    auto* icon = new QLabel(this);
    icon->setFixedSize(16, 16);
    icon->setPixmap(image(RuvoModuleAsset::ruvoIcon).pixmap(QSize(16, 16), devicePixelRatioF()));
    auto* glow = new QGraphicsDropShadowEffect(icon);
    // The colour is resolved for the dark scheme whatever the system uses, in line with the fixed
    // white texts.
    glow->setColor(RuvoDesignKit::toQColor(poweredByGlowColor(), Platform::Views::ColorScheme::dark));
    // The toolkit's blur radius is about twice a shadow radius.
    glow->setBlurRadius(2.8);
    // The negative offset casts the glow upward, 2 points above the icon.
    glow->setOffset(0, -2);
    icon->setGraphicsEffect(glow);
    name->addWidget(icon, 0, Qt::AlignVCenter);
    QColor faded(Qt::white);
    faded.setAlphaF(0.7F);
    name->addWidget(textLabel(poweredByAssistantName(), faded, this), 0, Qt::AlignVCenter);
    layout->addLayout(name);
}

RuvoPoweredBySubtitle::RuvoPoweredBySubtitle(QWidget* parent)
    : QLabel(QString::fromStdString(RuvoModuleStrings::Home::subtitle()), parent) {
    setFont(headerFont(12, QFont::Normal));
    keepDescent(*this);
    // palette() returns a const reference, so a copy is changed and then set back.
    QPalette colors = palette();
    QColor text(Qt::white);
    text.setAlphaF(0.6F);
    colors.setColor(QPalette::WindowText, text);
    setPalette(colors);
    Platform::Views::setAccessibilityIdentifier(*this, QStringLiteral("ruvo-header-subtitle"));
}

} // namespace RuvoModule
