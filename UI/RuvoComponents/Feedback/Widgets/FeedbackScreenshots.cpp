#include <RuvoComponents/Feedback/Widgets/FeedbackScreenshots.hpp>

#include <RuvoComponents/Feedback/ReplyFeedbackViewModel.hpp>
#include <RuvoComponents/Feedback/Widgets/FeedbackFormView.hpp>

#include <RuvoDesignKit/Feedback/Feedback.hpp>

#include <Platform/Concurrency/ManualClock.hpp>

#include <QVBoxLayout>

#include <memory>

namespace RuvoComponents {

namespace {

using Backdrop = Platform::Views::ScreenshotPage;

std::unique_ptr<QWidget> backdrop(QVBoxLayout*& layout) {
    auto root = std::make_unique<Backdrop>();
    layout = new QVBoxLayout(root.get());
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(24);
    return root;
}

/// The clock never moves: a thanked form stays thanked.
std::shared_ptr<Platform::Concurrency::ManualClock> stillClock() {
    return std::make_shared<Platform::Concurrency::ManualClock>();
}

} // namespace

std::vector<Platform::Views::ScreenshotEntry> feedbackScreenshots() {
    return {
        {"feedback-form", QSize(476, 400),
         [] {
             QVBoxLayout* layout = nullptr;
             auto root = backdrop(layout);
             const auto suggestions = RuvoDesignKit::Feedback::Suggestions::textReplyCard();
             auto editing = std::make_shared<FeedbackFormViewModel>(suggestions, nullptr, stillClock());
             editing->show();
             layout->addWidget(new FeedbackFormView(editing), 0, Qt::AlignLeft);
             // Made after the submission, so the card shows the thanked state without its fade.
             auto thanked = std::make_shared<FeedbackFormViewModel>(suggestions, nullptr, stillClock());
             thanked->show();
             thanked->submitSuggestion(thanked->suggestions().front());
             layout->addWidget(new FeedbackFormView(thanked), 0, Qt::AlignLeft);
             layout->addStretch();
             return root;
         }},
        {"reply-feedback-reasons", QSize(476, 240),
         [] {
             QVBoxLayout* layout = nullptr;
             auto root = backdrop(layout);
             auto reply = std::make_shared<ReplyFeedbackViewModel>(
                 std::nullopt, [](const RuvoDomain::ReplyFeedback&) {}, stillClock());
             reply->voteDown();
             // The view keeps the form alive; the reply model is not needed for the picture.
             layout->addWidget(new FeedbackFormView(reply->sharedForm()), 0, Qt::AlignLeft);
             layout->addStretch();
             return root;
         }},
    };
}

} // namespace RuvoComponents
