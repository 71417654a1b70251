#include <RuvoComponents/Transcript/Widgets/TranscriptScreenshots.hpp>

#include <RuvoComponents/Transcript/RuvoTextMessageViewModel.hpp>
#include <RuvoComponents/Transcript/Widgets/RuvoTextMessageView.hpp>

#include <RuvoDesignKit/Windows/Widgets/WindowFormWidgets.hpp>

#include <RuvoUIExtensions/Typewriter/StreamingTypewriter.hpp>

#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Concurrency/Observation.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QPalette>
#include <QVBoxLayout>

namespace RuvoComponents {

namespace {

const std::string settledReply = "I found **4.2 GB** you can free, mostly in caches that rebuild themselves.\n\n"
                                 "- Browser caches\n- Old logs\n- Trash";

QWidget* message(QWidget& page, RuvoDesignKit::WindowForm form, RuvoTextMessageContents::Status status, bool withVotes,
                 std::optional<RuvoDomain::ReplyVote> vote = RuvoDomain::ReplyVote::up) {
    auto* host = new QWidget(&page);
    RuvoDesignKit::setWindowForm(*host, form);
    Platform::Views::setEnvironmentValue(*host, ShowsReplyFeedbackKey::key, withVotes);
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    if (form.isClassic()) {
        // The classic window's own dark backdrop, which the message expects behind it.
        host->setAutoFillBackground(true);
        QPalette backdrop = host->palette();
        backdrop.setColor(QPalette::Window, QColor(0x1c, 0x1c, 0x1e));
        host->setPalette(backdrop);
        column->setContentsMargins(16, 16, 16, 16);
    }
    auto typewriter = RuvoUIExtensions::StreamingTypewriter::make(Platform::Concurrency::Duration::milliseconds(75),
                                                                  Platform::Concurrency::ContinuousClock::shared());
    auto model = RuvoTextMessageViewModel::make(
        ChatUIMessage("reply", RuvoTextMessageContents(std::move(status), std::nullopt), TurnID(UUID())),
        std::move(typewriter));
    if (withVotes) {
        auto feedback = std::make_shared<ReplyFeedbackViewModel>(std::nullopt, [](const auto&) {});
        // Voting as the user does: a down vote opens the reason form.
        if (vote == RuvoDomain::ReplyVote::up) {
            feedback->voteUp();
        } else if (vote == RuvoDomain::ReplyVote::down) {
            feedback->voteDown();
        }
        model->setFeedback(std::move(feedback));
    }
    RuvoTextMessageViewOptions options;
    options.markdown.animates = false;
    column->addWidget(new RuvoTextMessageView(model, options), 0, Qt::AlignLeft);
    return host;
}

} // namespace

Platform::Views::ScreenshotEntry assistantMessageScreenshot() {
    return {"assistant-message", QSize(820, 1040), [] {
                auto page = std::make_unique<QWidget>();
                page->setAutoFillBackground(true);
                auto* column = new QVBoxLayout(page.get());
                column->setContentsMargins(20, 20, 20, 20);
                column->setSpacing(16);
                column->addWidget(message(*page, RuvoDesignKit::WindowForm::companion(),
                                          RuvoTextMessageContents::Status::streaming("Let me look at your disk. So far "
                                                                                     "I have checked the caches and"),
                                          false));
                column->addWidget(message(*page, RuvoDesignKit::WindowForm::companion(),
                                          RuvoTextMessageContents::Status::finished(settledReply), true));
                column->addWidget(message(*page, RuvoDesignKit::WindowForm::companion(),
                                          RuvoTextMessageContents::Status::finished("Your disk has 120 GB free."), true,
                                          RuvoDomain::ReplyVote::down));
                column->addWidget(message(*page, RuvoDesignKit::WindowForm::classic(false),
                                          RuvoTextMessageContents::Status::finished(settledReply), false));
                column->addStretch();
                return page;
            }};
}

} // namespace RuvoComponents
