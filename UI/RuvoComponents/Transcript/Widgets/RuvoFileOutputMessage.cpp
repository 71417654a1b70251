/*
 * Shows the view model's files in one summary card and replaces the whole card when the list
 * changes. The constructor sets up a frame of limited width that outlives the cards; rebuild()
 * fills it, first directly and later from the observer.
 */
#include <RuvoComponents/Transcript/Widgets/RuvoFileOutputMessage.hpp>

#include <RuvoComponents/Transcript/RuvoFileOutputMessageViewModel.hpp>

#include <RuvoDesignKit/Files/Widgets/SummaryCard.hpp>

#include <Platform/Views/Widgets/ObserveChanges.hpp>

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace RuvoComponents {

RuvoFileOutputMessage::RuvoFileOutputMessage(std::shared_ptr<RuvoFileOutputMessageViewModel> viewModel,
                                             std::shared_ptr<RuvoDesignKit::FilePreviewPresenting> presenter,
                                             QWidget* parent)
    : QWidget(parent), viewModel_(std::move(viewModel)), presenter_(std::move(presenter)), frame_(new QWidget) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    frame_->setMaximumWidth(maxWidth);
    auto* inFrame = new QVBoxLayout(frame_);
    inFrame->setContentsMargins(0, 0, 0, 0);
    row->addWidget(frame_, 1, Qt::AlignLeft | Qt::AlignTop);
    rebuild();
    Platform::Views::observeChanges(
        *this, [this] { (void)viewModel_->fileURLs().get(); }, [this] { rebuild(); });
}

void RuvoFileOutputMessage::rebuild() {
    // Null on the first call, where delete does nothing. Deleting a widget also takes it out of
    // its layout, so the frame holds one card at a time.
    delete card_;
    card_ = new RuvoDesignKit::SummaryCard(viewModel_->fileURLs().get(), presenter_);
    frame_->layout()->addWidget(card_);
}

} // namespace RuvoComponents
