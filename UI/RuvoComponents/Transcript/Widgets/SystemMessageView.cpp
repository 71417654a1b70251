#include <RuvoComponents/Transcript/Widgets/SystemMessageView.hpp>

#include <RuvoComponents/Strings/RuvoComponentsStrings.hpp>
#include <RuvoComponents/Transcript/SystemMessageViewModel.hpp>

#include <RuvoDesignKit/Materials/BackgroundStyle.hpp>
#include <RuvoDesignKit/Materials/Widgets/SurfaceFrame.hpp>
#include <RuvoDesignKit/Materials/Widgets/ViewHelperWidgets.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>
#include <RuvoDesignKit/Windows/Widgets/WindowFormWidgets.hpp>

#include <Platform/Views/Widgets/ObserveChanges.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <cmath>

namespace RuvoComponents {

namespace {

using Platform::RichText::Color;
using Platform::Views::ColorScheme;

constexpr double classicCornerRadius = 20;
constexpr double companionCornerRadius = 22;
constexpr double hairline = 0.5;

int points(double value) {
    return int(std::lround(value));
}

} // namespace

SystemMessageBackgroundModifier::Padding SystemMessageBackgroundModifier::padding() const {
    return isClassic ? Padding{6.5, 8.5, 6.5, 6.5} : Padding{6, 6, 6, 6};
}

RuvoDesignKit::SurfaceTreatment SystemMessageBackgroundModifier::treatment() const {
    using namespace RuvoDesignKit;
    if (!isClassic) {
        auto treatment = backgroundStyle(BackgroundMaterialType::ruvoMessage, companionCornerRadius, std::nullopt,
                                         false, false, colorScheme);
        treatment.append(
            strokeBorder(AppColor::Stroke::window(), 0, SurfaceShape{companionCornerRadius}, hairline).treatment());
        return treatment;
    }
    const bool dark = colorScheme == ColorScheme::dark;
    const double grey = 30.0 / 255.0;
    SurfaceTreatment treatment;
    treatment.add(SurfaceFill{SurfacePaint{dark ? Color::sRGB(grey, grey, grey) : Color::sRGB(1, 1, 1), std::nullopt},
                              dark ? 0.5 : 0.8, SurfaceShape{classicCornerRadius}});
    treatment.add(SurfaceStroke{SurfacePaint{Color::sRGB(0, 0, 0), std::nullopt}, 0.1,
                                SurfaceShape{classicCornerRadius}, hairline});
    return treatment;
}

QString SystemMessageText::shownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void SystemMessageText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, shownText());
}

SystemMessageMemorySavedView::SystemMessageMemorySavedView(bool isClassic, QWidget* parent)
    : QWidget(parent), isClassic_(isClassic) {
    const QFont font = RuvoDesignKit::toQFont(RuvoDesignKit::Typography::smallButton());
    auto* line = new QWidget;
    auto* stack = new QHBoxLayout(line);
    stack->setSpacing(6);
    stack->setContentsMargins(2, 0, 2, 0);
    emoji_ = new QLabel(QString::fromUtf8("\U0001F4CC"));
    text_ = new SystemMessageText(QString::fromStdString(RuvoComponentsStrings::Chat::memorySaved()));
    for (QLabel* label : {emoji_, static_cast<QLabel*>(text_)}) {
        label->setFont(font);
        label->setWordWrap(false);
        label->setTextFormat(Qt::PlainText);
        stack->addWidget(label, 0, Qt::AlignVCenter);
    }
    // One line however narrow: the text is cut rather than wrapped, and the pin keeps its width.
    emoji_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    text_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    text_->setMinimumWidth(1);
    RuvoDesignKit::foregroundStyle(*line, RuvoDesignKit::AppColor::Text::secondary());

    auto* padded = new QWidget;
    auto* paddedLayout = new QHBoxLayout(padded);
    paddedLayout->setSpacing(0);
    const auto padding = SystemMessageBackgroundModifier{isClassic, ColorScheme::light}.padding();
    paddedLayout->setContentsMargins(points(padding.leading), points(padding.top), points(padding.trailing),
                                     points(padding.bottom));
    paddedLayout->addWidget(line);
    background_ = new RuvoDesignKit::SurfaceFrame(padded);
    background_->setTreatment([isClassic](ColorScheme scheme, bool) {
        return SystemMessageBackgroundModifier{isClassic, scheme}.treatment();
    });
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(background_);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

SystemMessageView::SystemMessageView(std::shared_ptr<SystemMessageViewModel> viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(std::move(viewModel)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    refresh();
    Platform::Views::observeChanges(
        *this, [this] { (void)viewModel_->kind().get(); }, [this] { refresh(); });
}

bool SystemMessageView::event(QEvent* event) {
    if (event->type() == Platform::Views::EnvironmentChange::eventType()) {
        refresh();
    }
    return QWidget::event(event);
}

void SystemMessageView::refresh() {
    if (isRebuilding_) {
        return;
    }
    const bool classic = RuvoDesignKit::windowForm(*this).isClassic();
    if (line_ && line_->isClassic() == classic) {
        return;
    }
    isRebuilding_ = true;
    delete line_;
    // The only kind: memory saved.
    (void)viewModel_->kind().get();
    line_ = new SystemMessageMemorySavedView(classic);
    layout()->addWidget(line_);
    isRebuilding_ = false;
}

} // namespace RuvoComponents
