/*
 * Draws one confirmation card and replaces it when the view model changes. rebuild() picks a route
 * from the card's kind and case card, then either creates one of three separate card views over
 * the same view model or draws the plain card through buildPlainCard() and buildFooter(). Those
 * two builders leave pointers to the widgets they made in members, which the next rebuild() clears
 * before it builds again. Clicks in the plain card go to the view model through weak pointers, and
 * the values that change there lead back to rebuild().
 */
#include <RuvoComponents/Cards/Widgets/ConfirmationCardView.hpp>

#include <RuvoComponents/Cards/Widgets/CardCheckbox.hpp>
#include <RuvoComponents/Cards/Widgets/CardLabels.hpp>
#include <RuvoComponents/Cards/Widgets/CleanupCaseCardView.hpp>
#include <RuvoComponents/Cards/Widgets/OptionsCardView.hpp>
#include <RuvoComponents/Cards/Widgets/PermissionCardViews.hpp>
#include <RuvoComponents/Strings/RuvoComponentsStrings.hpp>

#include <RuvoDesignKit/Buttons/Widgets/ButtonWidgets.hpp>
#include <RuvoDesignKit/Cards/Widgets/CardChromeView.hpp>
#include <RuvoDesignKit/Controls/Widgets/FocusStop.hpp>
#include <RuvoDesignKit/Materials/Widgets/ViewHelperWidgets.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>
#include <RuvoDesignKit/Widgets/Tokens/SFImage.hpp>

#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/ObserveChanges.hpp>

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace RuvoComponents {

namespace {

using Footer = ConfirmationCardViewModel::Footer;
using RuvoDesignKit::ButtonSize;
using RuvoDesignKit::UIRole;

QFont body5() {
    return RuvoDesignKit::toQFont(RuvoDesignKit::Typography::body5());
}

// Serves the cleaned, cancelled and failed footers, so all three outcomes share one font and
// colour.
QLabel* outcomeText(const std::string& text) {
    auto* label = new QLabel(cardText(text));
    label->setFont(RuvoDesignKit::toQFont(RuvoDesignKit::Typography::body3()));
    RuvoDesignKit::foregroundStyle(*label, RuvoDesignKit::AppColor::Text::secondary());
    return label;
}

} // namespace

// MARK: - ConfirmationCardRowView

ConfirmationCardRowView::ConfirmationCardRowView(const ConfirmationCardViewModel::Row& row,
                                                 std::function<void()> onToggle, QWidget* parent)
    : QWidget(parent) {
    Platform::Views::setAccessibilityIdentifier(*this, cardText("Ruvo.ConfirmationCard.row." + row.id));
    // Qt passes a widget's font down to children that set none, so this covers parts of the row
    // without a font of their own.
    setFont(body5());
    auto* layout = new QHBoxLayout(this);
    // Only the left margin grows with the indent, so an indent of 2 starts the checkbox 40 in
    // while the size stays at the trailing edge.
    layout->setContentsMargins(static_cast<int>(static_cast<double>(row.indent) * 20), 0, 0, 0);
    layout->setSpacing(10);
    // The null callback is what makes the checkbox of a fixed row inert; the mark is still shown.
    checkbox_ = new CardCheckbox(row.mark, cardText(row.title), row.isToggleable ? std::move(onToggle) : nullptr);
    layout->addWidget(checkbox_, 0, Qt::AlignVCenter);
    title_ = new ElidedLabel(cardText(row.title), body5(),
                             RuvoDesignKit::toQColor(RuvoDesignKit::AppColor::Text::primary(), *this));
    // The title is the only item with a stretch factor, so it takes the spare width and pushes the
    // size to the trailing edge.
    layout->addWidget(title_, 1, Qt::AlignVCenter);
    auto* size = new QLabel(cardText(row.size));
    size->setFont(body5());
    RuvoDesignKit::foregroundStyle(*size, RuvoDesignKit::AppColor::Text::secondary());
    layout->addWidget(size, 0, Qt::AlignVCenter);
}

// MARK: - ConfirmationCardView

ConfirmationCardView::ConfirmationCardView(std::shared_ptr<ConfirmationCardViewModel> viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(std::move(viewModel)) {
    Platform::Views::setAccessibilityIdentifier(*this, QStringLiteral("Ruvo.ConfirmationCard"));
    // This layout must exist before the first rebuild(), which adds the card through layout().
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    rebuild();
    // The first function reads the values to watch and the second runs on a change. It comes after
    // the first rebuild() because the reader checks route_. The plain card's values are read only
    // on the plain route, since the other card views watch the view model on their own and a
    // rebuild here would do nothing for them.
    Platform::Views::observeChanges(
        *this,
        [this] {
            (void)viewModel_->kind().get();
            (void)viewModel_->caseCard().get();
            if (route_ == ConfirmationCardRoute::plain) {
                (void)viewModel_->title().get();
                (void)viewModel_->text().get();
                (void)viewModel_->isWaiting().get();
                (void)viewModel_->isDisabled().get();
                (void)viewModel_->rows().get();
                (void)viewModel_->footer().get();
            }
        },
        [this] { rebuild(); });
}

ConfirmationCardView::~ConfirmationCardView() = default;

// Replaces the whole card instead of updating it in place. For the plain card this happens on each
// watched change, a step of cleaning progress included, so pointers from card(), rowViews() or
// footerView() must not be kept across a change.
void ConfirmationCardView::rebuild() {
    // route_ is set even when nothing is rebuilt, while builtRoute_ records the look that is on
    // screen. builtRoute_ starts empty, so the first call gets past the check below on every
    // route.
    route_ = confirmationCardRoute(viewModel_->kind().get(), viewModel_->caseCard().get().has_value());
    // The other looks follow the view model themselves; only a change of look, or the plain card, is rebuilt here.
    if (builtRoute_ == route_ && route_ != ConfirmationCardRoute::plain) {
        return;
    }
    builtRoute_ = route_;
    // Created while the old card still exists and asked to restore only after the new one is in
    // the layout, because deleting the card destroys whichever of its children had the focus.
    const RuvoDesignKit::FocusKeeper focus(*this);
    // The announcement needs a live widget, so it precedes the delete. On the first build there is
    // no card, and deleting null does nothing.
    if (card_) {
        Platform::Views::announceRemoved(*card_);
    }
    delete card_;
    // These pointers own nothing. They pointed into the deleted card and are cleared here, so a
    // route that does not set them leaves them empty.
    rows_.clear();
    bodyText_ = nullptr;
    footer_ = nullptr;
    progress_ = nullptr;
    switch (route_) {
    case ConfirmationCardRoute::fullDiskAccess:
        card_ = new FullDiskAccessCardView(viewModel_);
        break;
    case ConfirmationCardRoute::options:
        card_ = new OptionsCardView(viewModel_);
        break;
    case ConfirmationCardRoute::cleanupCase:
        card_ = new CleanupCaseCardView(viewModel_);
        break;
    case ConfirmationCardRoute::plain:
        card_ = buildPlainCard();
        break;
    }
    // Each case above sets card_, which until then still holds the address of the deleted card. A
    // new route needs its own case, or this line would use a dead pointer.
    layout()->addWidget(card_);
    Platform::Views::announceAdded(*card_);
    // Frame reporting is on only for a waiting plain card, the one look whose review button reads
    // the frame. Each change to another look switches it off here.
    screenFrame_.setReporting(route_ == ConfirmationCardRoute::plain && viewModel_->isWaiting().get());
    focus.restoreLater();
}

// Rows win over text: with at least one row the view model's text is not shown and bodyText_ stays
// null.
QWidget* ConfirmationCardView::buildPlainCard() {
    auto* content = new QWidget;
    // The stack takes the card's width: its text wraps there and its rows end at its edge.
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(15, 15, 15, 15);
    column->setSpacing(15);
    const auto rows = viewModel_->rows().get();
    if (rows.empty()) {
        auto* text = new QLabel(cardText(viewModel_->text().get()));
        text->setFont(body5());
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        RuvoDesignKit::foregroundStyle(*text, RuvoDesignKit::AppColor::Text::primary());
        bodyText_ = text;
        column->addWidget(text);
    } else {
        auto* list = new QVBoxLayout;
        list->setSpacing(5);
        // The callbacks stored in child widgets hold the view model weakly, so they do not extend
        // its life, and a click after it is gone does nothing.
        const std::weak_ptr<ConfirmationCardViewModel> weak = viewModel_;
        for (const auto& row : rows) {
            // The row is captured by value because the loop refers into a local copy of the rows.
            // toggle() therefore gets the row as it was when this card was built.
            auto* view = new ConfirmationCardRowView(row, [weak, row] {
                if (const auto model = weak.lock()) {
                    model->toggle(row);
                }
            });
            rows_.push_back(view);
            list->addWidget(view);
        }
        column->addLayout(list);
    }
    // A null footer adds no item to the column, so no spacing is left under the text or rows.
    if (auto* footer = buildFooter()) {
        column->addWidget(footer, 0, Qt::AlignLeft);
    }
    return new RuvoDesignKit::CardChromeView(viewModel_->title().get(), std::nullopt,
                                             Platform::Views::Binding<Platform::Views::Size>::constant({}), 1, 0.5,
                                             RuvoDesignKit::BackgroundMaterialType::card, content);
}

// Builds the footer for the current state and stores it in footer_, or returns null when there is
// none. It relies on rebuild() having cleared footer_ and progress_, since it sets them only in
// the cases that use them.
QWidget* ConfirmationCardView::buildFooter() {
    const Footer footer = viewModel_->footer().get();
    namespace Strings = RuvoComponentsStrings::Chat::CleanupConfirmationCard;
    const std::weak_ptr<ConfirmationCardViewModel> weak = viewModel_;
    const auto compact = ButtonSize::compact(20);
    auto* view = new QWidget;
    auto* row = new QHBoxLayout(view);
    row->setContentsMargins(0, 0, 0, 0);
    switch (footer.kind) {
    case Footer::Case::buttons:
    case Footer::Case::pick: {
        row->setSpacing(10);
        // Both kinds share the skip and review buttons. With pick, review is the primary button
        // and there is no confirm; with buttons, review is secondary and confirm is primary.
        const bool isPick = footer.kind == Footer::Case::pick;
        if (footer.canSkip) {
            auto* skip = new RuvoDesignKit::CTAButton(cardText(Strings::skip()), UIRole::secondary, compact, [weak] {
                if (const auto model = weak.lock()) {
                    model->skip();
                }
            });
            Platform::Views::setAccessibilityIdentifier(*skip, QStringLiteral("Ruvo.ConfirmationCard.skip"));
            row->addWidget(skip);
        }
        if (footer.canReview) {
            // The frame is read at the click, not when the button is built, so it is the latest
            // one kept. Capturing this is fine for the lifetime because the button is a descendant
            // of this view.
            auto review = [this, weak] {
                if (const auto model = weak.lock()) {
                    model->review(screenFrame_.frame());
                }
            };
            // The two button classes give the conditional different pointer types, so one branch
            // is cast to the common QWidget pointer.
            QWidget* button =
                isPick ? static_cast<QWidget*>(new RuvoDesignKit::RuvoCTAButton(cardText(Strings::review()),
                                                                                UIRole::primary, compact, review))
                       : new RuvoDesignKit::CTAButton(cardText(Strings::review()), UIRole::secondary, compact, review);
            Platform::Views::setAccessibilityIdentifier(*button, QStringLiteral("Ruvo.ConfirmationCard.review"));
            row->addWidget(button);
        }
        if (!isPick) {
            auto* confirm =
                new RuvoDesignKit::RuvoCTAButton(cardText(Strings::confirm()), UIRole::primary, compact, [weak] {
                    if (const auto model = weak.lock()) {
                        model->confirm();
                    }
                });
            // Qt enables a child only if its parent is enabled too, so confirm needs both
            // canConfirm and the footer's isEnabled set below.
            confirm->setEnabled(footer.canConfirm);
            Platform::Views::setAccessibilityIdentifier(*confirm, QStringLiteral("Ruvo.ConfirmationCard.confirm"));
            row->addWidget(confirm);
        }
        view->setEnabled(footer.isEnabled);
        // Dimming is separate from enabling: it follows the view model's isDisabled, while clicks
        // are blocked by isEnabled. The widget takes ownership of the effect.
        if (viewModel_->isDisabled().get()) {
            auto* dim = new QGraphicsOpacityEffect(view);
            dim->setOpacity(0.4);
            view->setGraphicsEffect(dim);
        }
        break;
    }
    case Footer::Case::cleaning:
        progress_ = new QProgressBar;
        progress_->setTextVisible(false);
        progress_->setMaximumHeight(6);
        progress_->setMinimumWidth(200);
        // A known fraction is clamped to 0 to 1 and scaled to thousandths, cut down to a whole
        // number: 0.4567 gives 456 and 1.2 gives 1000. Without a fraction the equal bounds 0 and 0
        // make Qt show a busy bar.
        if (footer.progress) {
            progress_->setRange(0, 1000);
            progress_->setValue(static_cast<int>(std::clamp(*footer.progress, 0.0, 1.0) * 1000));
        } else {
            progress_->setRange(0, 0);
        }
        Platform::Views::setAccessibilityIdentifier(*progress_, QStringLiteral("Ruvo.ConfirmationCard.progress"));
        row->addWidget(progress_);
        break;
    case Footer::Case::cleaned: {
        row->setSpacing(5);
        auto* mark = new RuvoDesignKit::SFImage(RuvoDesignKit::SFSymbol::checkmark, 13, 0);
        RuvoDesignKit::foregroundStyle(*mark, RuvoDesignKit::AppColor::Text::secondary());
        row->addWidget(mark, 0, Qt::AlignVCenter);
        row->addWidget(outcomeText(footer.text), 0, Qt::AlignVCenter);
        break;
    }
    case Footer::Case::cancelled:
    case Footer::Case::failed:
        row->addWidget(outcomeText(footer.text));
        break;
    case Footer::Case::none:
        // The view was created before the kind was known and has no parent yet, so it must be
        // deleted here. Its layout goes with it.
        delete view;
        return nullptr;
    }
    footer_ = view;
    return view;
}

} // namespace RuvoComponents
