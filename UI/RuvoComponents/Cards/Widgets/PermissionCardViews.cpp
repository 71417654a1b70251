/*
 * Draws the Full Disk Access card in two looks, one for the companion window form and a classic
 * one for the others. FullDiskAccessCardView::rebuild() picks the look, stacks the illustration,
 * title, subtitle and a PermissionCardFooter, and wraps them in that look's surface. The footer
 * shows either two buttons or an outcome, as the view model's footer says when it is built. A
 * button calls the view model, and a change of the title or footer there replaces the whole card,
 * footer included.
 */
#include <RuvoComponents/Cards/Widgets/PermissionCardViews.hpp>

#include <RuvoComponents/Cards/CardLayout.hpp>
#include <RuvoComponents/Cards/Widgets/ActionCardButton.hpp>
#include <RuvoComponents/Cards/Widgets/CardFonts.hpp>
#include <RuvoComponents/Cards/Widgets/CardLabels.hpp>
#include <RuvoComponents/Cards/Widgets/CardSurfaces.hpp>
#include <RuvoComponents/Strings/RuvoComponentsStrings.hpp>
#include <RuvoComponents/Transcript/Widgets/ElementAccessibility.hpp>

#include <RuvoDesignKit/Buttons/Widgets/ButtonWidgets.hpp>
#include <RuvoDesignKit/Materials/Widgets/SurfaceFrame.hpp>
#include <RuvoDesignKit/Materials/Widgets/ViewHelperWidgets.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitAsset.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>
#include <RuvoDesignKit/Widgets/Tokens/SFImage.hpp>
#include <RuvoDesignKit/Windows/Widgets/WindowFormWidgets.hpp>
#include <RuvoDesignKit/Windows/Widgets/WindowSegmentedControlView.hpp>

#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/ObserveChanges.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QHBoxLayout>
#include <QPainter>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace RuvoComponents {

namespace {

using Footer = ConfirmationCardViewModel::Footer;
namespace Strings = RuvoComponentsStrings::Chat;

/// The disk, fitted to 139.64 points square and shifted 5.36 left, in a top-aligned 134 × 150 frame that clips it.
class DiskIllustration final : public QWidget {
public:
    // The drawing is loaded once here and reused for each paint.
    DiskIllustration()
        : renderer_(QString::fromStdString(RuvoDesignKit::RuvoDesignKitAsset::fullDiskAccessDisk.image().string())) {
        setFixedSize(134, 150);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The drawing area is wider than the widget, 139.64 against 134, and shifted left, so the
        // part beyond the edge is cut.
        painter.setClipRect(rect());
        const QSizeF side(139.64, 139.64);
        // Scales to the largest size that fits the square without distortion: a drawing of 200 by
        // 100 becomes 139.64 by 69.82.
        const QSizeF fitted = QSizeF(renderer_.defaultSize()).scaled(side, Qt::KeepAspectRatio);
        // Centres the square on the widget, shifts it left, then centres the drawing in the
        // square. A square drawing starts at (134 - 139.64) / 2 - 5.36 = -8.18 and ends at 131.46.
        // Vertically the square starts at the top, so only a drawing flatter than the square moves
        // down, by 34.91 for one 69.82 high.
        const double x = (width() - side.width()) / 2 - 5.36 + (side.width() - fitted.width()) / 2;
        const double y = (side.height() - fitted.height()) / 2;
        renderer_.render(&painter, QRectF(QPointF(x, y), fitted));
    }

private:
    QSvgRenderer renderer_;
};

// The classic look uses a fixed translucent white, the other one the design kit's font and
// secondary text colour.
QWidget* outcomeLabel(const std::string& text, bool isClassic) {
    if (isClassic) {
        return cardLabel(cardText(text), cardSystemFont(14), QColor::fromRgbF(1, 1, 1, 0.72F));
    }
    auto* label = new QLabel(cardText(text));
    label->setFont(RuvoDesignKit::toQFont(RuvoDesignKit::Typography::body3()));
    RuvoDesignKit::foregroundStyle(*label, RuvoDesignKit::AppColor::Text::secondary());
    return label;
}

} // namespace

// MARK: - PermissionCardFooter

PermissionCardFooter::PermissionCardFooter(const std::shared_ptr<ConfirmationCardViewModel>& viewModel, bool isClassic,
                                           QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The footer is read once and not watched here. A later change reaches the screen because the
    // card view builds a new PermissionCardFooter.
    const Footer footer = viewModel->footer().get();
    // The button callbacks hold the view model weakly, so they do not keep it alive and do nothing
    // once it is gone.
    const std::weak_ptr<ConfirmationCardViewModel> weak = viewModel;
    switch (footer.kind) {
    case Footer::Case::buttons: {
        row->setSpacing(isClassic ? 10 : 15);
        // Declining answers the card with false directly, while allowing goes through the view
        // model's allowAccess().
        auto decline = [weak] {
            if (const auto model = weak.lock()) {
                model->answer(false);
            }
        };
        auto allow = [weak] {
            if (const auto model = weak.lock()) {
                model->allowAccess();
            }
        };
        const QString notNow = cardText(Strings::Permission::notNow());
        const QString allowTitle = cardText(Strings::Permission::FullDiskAccess::allow());
        // The looks use different button classes, but the callbacks, titles and accessibility
        // identifiers are the same, so both behave alike.
        if (isClassic) {
            decline_ = new ActionCardButton(notNow, ActionCardButtonStyle(false), std::move(decline));
            allow_ = new ActionCardButton(allowTitle, ActionCardButtonStyle(true), std::move(allow));
        } else {
            using RuvoDesignKit::ButtonSize;
            using RuvoDesignKit::UIRole;
            decline_ = new RuvoDesignKit::CTAButton(notNow, UIRole::tertiary, ButtonSize::wide(), std::move(decline));
            allow_ = new RuvoDesignKit::CTAButton(allowTitle, UIRole::primary, ButtonSize::wide(), std::move(allow));
        }
        Platform::Views::setAccessibilityIdentifier(*decline_, QStringLiteral("Ruvo.Permission.skip"));
        Platform::Views::setAccessibilityIdentifier(*allow_, QStringLiteral("Ruvo.Permission.allowAccess"));
        // Equal stretch factors let the two buttons share the row's width.
        row->addWidget(decline_, 1);
        row->addWidget(allow_, 1);
        // Disables the whole footer widget, and Qt passes that on to both buttons.
        setEnabled(footer.isEnabled);
        break;
    }
    case Footer::Case::cleaned: {
        row->setSpacing(5);
        auto* mark = new RuvoDesignKit::SFImage(RuvoDesignKit::SFSymbol::checkmark, isClassic ? 14 : 13, 0);
        if (isClassic) {
            // A widget hands out its palette as a constant reference, so the palette is copied,
            // changed and set back.
            QPalette colours = mark->palette();
            colours.setColor(QPalette::WindowText, QColor::fromRgbF(1, 1, 1, 0.72F));
            mark->setPalette(colours);
        } else {
            RuvoDesignKit::foregroundStyle(*mark, RuvoDesignKit::AppColor::Text::secondary());
        }
        checkmark_ = mark;
        outcome_ = outcomeLabel(footer.text, isClassic);
        row->addWidget(checkmark_, 0, Qt::AlignVCenter);
        row->addWidget(outcome_, 0, Qt::AlignVCenter);
        // The stretch takes the spare width and keeps the mark and its text together at the
        // leading edge.
        row->addStretch();
        break;
    }
    case Footer::Case::cancelled:
    case Footer::Case::failed:
        outcome_ = outcomeLabel(footer.text, isClassic);
        row->addWidget(outcome_);
        row->addStretch();
        break;
    // These kinds add nothing to the row. The footer widget itself stays in the card, with the
    // spacing above it.
    case Footer::Case::pick:
    case Footer::Case::cleaning:
    case Footer::Case::none:
        break;
    }
}

// MARK: - FullDiskAccessCardView

FullDiskAccessCardView::FullDiskAccessCardView(std::shared_ptr<ConfirmationCardViewModel> viewModel, QWidget* parent)
    : RebuiltCardView(QStringLiteral("Ruvo.Permission.fullDiskAccess"), parent), viewModel_(std::move(viewModel)) {
    // Only the title and the footer are read here; the subtitle is a fixed string and needs no
    // watching.
    startRebuilding([this] {
        (void)viewModel_->title().get();
        (void)viewModel_->footer().get();
    });
}

FullDiskAccessCardView::~FullDiskAccessCardView() = default;

void FullDiskAccessCardView::rebuild() {
    // Raised until the last line of the rebuild, so each way out of this function has to lower it
    // again.
    isRebuilding_ = true;
    // The old footer is a descendant of the card and is deleted with it; footer_ points at a dead
    // widget until the new one is assigned below.
    delete card_;
    // The window form is looked up on each rebuild, and it decides both the look and the card's
    // width.
    const auto form = RuvoDesignKit::windowForm(*this);
    isClassic_ = !form.isCompanion();
    setFixedWidth(static_cast<int>(confirmationCardWidth(form)));

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new DiskIllustration, 0, Qt::AlignLeft);
    column->addSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(isClassic_ ? 6 : 8);
    const QString title = cardText(viewModel_->title().get());
    const QString subtitle = cardText(Strings::Permission::FullDiskAccess::subtitle());
    QLabel* titleLabel = nullptr;
    QLabel* subtitleLabel = nullptr;
    if (isClassic_) {
        titleLabel = cardLabel(title, cardSystemFont(16, QFont::DemiBold), Qt::white);
        subtitleLabel = cardLabel(subtitle, cardSystemFont(14), QColor::fromRgbF(1, 1, 1, 0.72F));
    } else {
        QFont titleFont = RuvoDesignKit::toQFont(RuvoDesignKit::Typography::body1());
        titleFont.setWeight(QFont::DemiBold);
        titleLabel = new QLabel(title);
        titleLabel->setFont(titleFont);
        subtitleLabel = new QLabel(subtitle);
        subtitleLabel->setFont(RuvoDesignKit::toQFont(RuvoDesignKit::Typography::body3()));
        RuvoDesignKit::foregroundStyle(*titleLabel, RuvoDesignKit::AppColor::Text::primary());
        RuvoDesignKit::foregroundStyle(*subtitleLabel, RuvoDesignKit::AppColor::Text::primary());
    }
    // Both looks meet here: the labels differ in font and colour, but both must wrap, since the
    // card's width is fixed.
    for (auto* label : {titleLabel, subtitleLabel}) {
        label->setWordWrap(true);
        texts->addWidget(label);
    }
    column->addLayout(texts);
    // Built after isClassic_ is set, so the footer's buttons and outcome match the card around
    // them.
    footer_ = new PermissionCardFooter(viewModel_, isClassic_);

    if (isClassic_) {
        column->addSpacing(24);
        column->addWidget(footer_);
        // The classic look needs one surface with a single margin of 20 around the content.
        auto* surface = new CardGradientSurface(0.15);
        auto* padding = new QVBoxLayout(surface);
        padding->setContentsMargins(20, 20, 20, 20);
        padding->addWidget(content);
        card_ = surface;
    } else {
        column->addSpacing(20);
        auto* foot = new QVBoxLayout;
        foot->setSpacing(15);
        foot->addWidget(new RuvoDesignKit::HDivider(0.5));
        foot->addWidget(footer_);
        column->addLayout(foot);
        // The companion look is built from the inside out, because each SurfaceFrame is given its
        // finished inner widget: the content with a margin of 15, the card surface, a margin of 5,
        // then the window surface. The two margins add up to 20, the same as the classic look's
        // single one.
        auto* padded = new QWidget;
        auto* padding = new QVBoxLayout(padded);
        padding->setContentsMargins(15, 15, 15, 15);
        padding->addWidget(content);
        auto* card = new RuvoDesignKit::SurfaceFrame(padded);
        card->setBackgroundStyle(RuvoDesignKit::BackgroundMaterialType::card, 29, std::nullopt, false, false);
        auto* windowPadded = new QWidget;
        auto* windowPadding = new QVBoxLayout(windowPadded);
        windowPadding->setContentsMargins(5, 5, 5, 5);
        windowPadding->addWidget(card);
        auto* window = new RuvoDesignKit::SurfaceFrame(windowPadded);
        window->setBackgroundStyle(RuvoDesignKit::BackgroundMaterialType::window, 34, std::nullopt, false, false);
        // card_ must be the outermost widget of either look, because the next rebuild deletes only
        // that one and relies on the rest being inside it.
        card_ = window;
    }
    layout()->addWidget(card_);
    isRebuilding_ = false;
}

} // namespace RuvoComponents
