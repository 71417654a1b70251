/*
 * Stacks a card's optional title line over the caller's content and keeps both at one width taken
 * from the layout rules. The constructor builds the content, then the surface if there is a
 * material, then applies the width and last adds the title, which needs that width. Later
 * environment changes come in through `event`, which runs `applyWidth` again; title, paddings and
 * material stay as first built.
 */
#include <RuvoDesignKit/Cards/Widgets/CardChromeView.hpp>

#include <RuvoDesignKit/Forms/Widgets/TextTypingView.hpp>
#include <RuvoDesignKit/Materials/Widgets/SurfaceFrame.hpp>
#include <RuvoDesignKit/Materials/Widgets/ViewHelperWidgets.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <RuvoUIExtensions/Widgets/Layout/SizeReader.hpp>

#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace RuvoDesignKit {

namespace {

// Qt margins are whole numbers, so a fraction in an inset is dropped, not rounded: 5.5 would give
// 5.
void setMargins(QLayout& layout, const CardChromeInsets& insets) {
    layout.setContentsMargins(int(insets.leading), int(insets.top), int(insets.trailing), int(insets.bottom));
}

} // namespace

// `content` must not be null, as its size policy is read here. The initialisers rely on the
// members' declaration order: `stack_` must exist before the layout and the content frame that are
// built on it.
CardChromeView::CardChromeView(std::string title, std::optional<double> overrideWidth,
                               Platform::Views::Binding<Platform::Views::Size> titleSize, double opacity,
                               double borderWidth, std::optional<BackgroundMaterialType> material, QWidget* content,
                               QWidget* parent)
    : QWidget(parent), layout_{std::move(title), overrideWidth, opacity, borderWidth, material},
      titleSize_(std::move(titleSize)), stack_(new QWidget), stackLayout_(new QVBoxLayout(stack_)),
      contentFrame_(new QWidget(stack_)), content_(content) {
    setFocusPolicy(Qt::NoFocus);
    stackLayout_->setSpacing(0);
    stackLayout_->setContentsMargins(0, int(layout_.topPadding()), 0, 0);

    auto* contentLayout = new QVBoxLayout(contentFrame_);
    setMargins(*contentLayout, CardChromeLayout::contentPadding);
    // Content that can expand fills the card's width; other content keeps its own width and is
    // centred.
    const bool fills = content_->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag;
    contentLayout->addWidget(content_, 0, fills ? Qt::Alignment() : Qt::AlignHCenter);
    stackLayout_->addWidget(contentFrame_);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (layout_.material) {
        surface_ = new SurfaceFrame(stack_, this);
        surface_->setBackgroundStyle(layout_.material, CardChromeLayout::cornerRadius, std::nullopt, false, false);
        outer->addWidget(surface_);
    } else {
        stack_->setParent(this);
        outer->addWidget(stack_);
    }
    // Takes up spare height below the card when the parent is taller.
    outer->addStretch();
    applyWidth();
    buildTitle();
}

void CardChromeView::applyWidth() {
    const double width = layout_.width(windowForm(Platform::Views::environment(*this)));
    // `width_` starts at 0, so the first real width gets through; after that, an environment
    // change that leaves the width alone causes no new layout.
    if (width == width_) {
        return;
    }
    width_ = width;
    setFixedWidth(int(std::lround(width_)));
    contentFrame_->setMinimumWidth(int(std::lround(width_)));
    // Null during construction, when the title is not built yet, and for good when the title is
    // empty.
    if (titleView_) {
        titleView_->setMaxWidth(width_);
    }
}

void CardChromeView::buildTitle() {
    if (!layout_.hasTitle()) {
        return;
    }
    titleLine_ = new QWidget(stack_);
    Platform::Views::setAccessibilityIdentifier(*titleLine_,
                                                QString::fromUtf8(CardChromeLayout::titleIdentifier.data(),
                                                                  qsizetype(CardChromeLayout::titleIdentifier.size())));
    auto* lineLayout = new QVBoxLayout(titleLine_);
    setMargins(*lineLayout, CardChromeLayout::titlePadding);
    titleView_ = new TextTypingView(layout_.title, CardChromeLayout::titleTypingSpeed, width_, Typography::nsBody1(),
                                    titleLine_);
    titleView_->setFont(toQFont(Typography::body1()));
    foregroundStyle(*titleView_, AppColor::Text::primary());
    titleView_->setLineSpacing(CardChromeLayout::titleLineSpacing);
    lineLayout->addWidget(titleView_);
    // The content frame is already in the stack, so the line goes in at index 0. Left alignment
    // keeps it as wide as its padded text, and that is the size reported, not the card's width.
    stackLayout_->insertWidget(0, titleLine_, 0, Qt::AlignLeft);
    RuvoUIExtensions::readSize(*titleLine_, titleSize_);
}

bool CardChromeView::event(QEvent* event) {
    if (event->type() == Platform::Views::EnvironmentChange::eventType()) {
        applyWidth();
    }
    return QWidget::event(event);
}

} // namespace RuvoDesignKit
