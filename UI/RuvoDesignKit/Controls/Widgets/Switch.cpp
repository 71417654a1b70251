#include <RuvoDesignKit/Controls/Widgets/Switch.hpp>

#include <RuvoDesignKit/Materials/Widgets/ViewHelperWidgets.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <RuvoUIExtensions/Widgets/InputTracking/TrackAsInput.hpp>

#include <Platform/Views/Widgets/ObserveChanges.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>

#include <utility>

namespace RuvoDesignKit {

using Platform::RichText::Color;
using Platform::RichText::SystemColor;

SwitchToggle::SwitchToggle(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
}

QSize SwitchToggle::sizeHint() const {
    return {32, 18};
}

void SwitchToggle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = track.height() / 2;
    QColor fill = isChecked() ? toQColor(Color::system(SystemColor::systemBlue), *this)
                              : toQColor(Color::system(SystemColor::secondaryLabelColor), *this);
    if (!isChecked()) {
        fill.setAlphaF(fill.alphaF() * 0.35);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, radius, radius);
    const double knob = track.height() - 3;
    const double x = isChecked() ? track.right() - 1.5 - knob : track.left() + 1.5;
    painter.setBrush(Qt::white);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.drawEllipse(QRectF(x, track.top() + 1.5, knob, knob));
}

Switch::Switch(Platform::Views::Binding<bool> value, std::string id, std::string description, QWidget* parent)
    : QWidget(parent), model_(std::move(value), std::move(id), std::move(description)),
      description_(new QLabel(QString::fromStdString(model_.description()), this)), toggle_(new SwitchToggle(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(SwitchModel::spacing));
    description_->setTextFormat(Qt::PlainText);
    description_->setFont(toQFont(Typography::body4()));
    description_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    description_->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    foregroundStyle(*description_, AppColor::Text::primary());
    layout->addWidget(description_, 1);
    layout->addWidget(toggle_, 0, Qt::AlignVCenter);

    toggle_->setChecked(model_.value());
    // The toggle draws the bound value: a click writes it, and the value read back decides the check mark.
    QObject::connect(toggle_, &QAbstractButton::clicked, this, [this](bool checked) {
        const QPointer<Switch> self(this); // the owner may drop the switch when told
        model_.set(checked);
        if (self) {
            toggle_->setChecked(model_.value());
        }
    });
    RuvoUIExtensions::trackAsInput(*toggle_, model_.id(), Platform::Views::Binding<bool>::constant(false),
                                   model_.changes());
    // Writes from outside the switch are seen as they happen when the bound value is observable.
    Platform::Views::observeChanges(
        *this, [this] { static_cast<void>(model_.value()); }, [this] { refresh(); });
}

void Switch::refresh() {
    model_.valueMayHaveChanged();
    toggle_->setChecked(model_.value());
}

} // namespace RuvoDesignKit
