#include <RuvoComponents/Transcript/Widgets/ChatViewScreenshot.hpp>

#include <RuvoComponents/Testing/ChatHistoryProviderMock.hpp>
#include <RuvoComponents/Testing/ChatTrackerTypeMock.hpp>
#include <RuvoComponents/Transcript/ChatViewModel.hpp>
#include <RuvoComponents/Transcript/Widgets/ChatView.hpp>
#include <RuvoComponents/Transcript/Widgets/ClassicWindowBackgroundView.hpp>

#include <RuvoDesignKit/Windows/Widgets/WindowFormWidgets.hpp>

#include <Platform/Concurrency/ContinuousClock.hpp>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace RuvoComponents {

namespace {

namespace pc = Platform::Concurrency;
using Card = RuvoDomain::ConfirmationCard;

TurnID demoTurn() {
    return TurnID(*UUID::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"));
}

std::vector<ChatUIMessage> exchange() {
    const auto turn = demoTurn();
    std::vector<ToolCallProgressItem> items;
    items.emplace_back(ToolCallProgressItem::ID("scan"), "Downloads", std::string("Scanned"),
                       ToolCallProgressItem::Status::success, std::nullopt);
    items.emplace_back(ToolCallProgressItem::ID("size"), "the caches", std::string("Measured"),
                       ToolCallProgressItem::Status::success, std::nullopt);
    const Card::Row row{"caches",     0,
                        "App caches", Card::Mark::selected,
                        "1.2 GB",     true,
                        std::nullopt, std::nullopt,
                        std::nullopt, std::nullopt,
                        std::nullopt};
    Card card(RuvoDomain::Phantom<Card, UUID>(*UUID::parse("A1B2C3D4-E5F6-4789-8ABC-DEF012345678")), "1.2 GB", "Caches",
              Card::State::pending(), {row}, {}, true, 0.4, std::nullopt, 0, Card::Kind::cleanup, true, "", {}, {});
    return {
        ChatUIMessage("request", UserMessageContents("Free up some space on my disk", {}), turn),
        ChatUIMessage::toolProgressMessage(turn, ToolCallProgressContents(std::move(items), true, false)),
        ChatUIMessage::confirmationCardMessage(turn, std::move(card)),
        ChatUIMessage::ruvoReplyTextMessage(
            turn, RuvoTextMessageContents::Status::finished("Your **app caches** take 1.2 GB. Clear them?"),
            std::nullopt),
    };
}

/// A classic window: the background under the transcript, filling the host.
class ClassicHost final : public QWidget {
public:
    ClassicHost() : background_(new ClassicWindowBackgroundView(this)) {}

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        background_->setGeometry(rect());
        background_->lower();
    }

private:
    ClassicWindowBackgroundView* background_;
};

/// Holds the chats its views draw, and their open streams.
class ChatPage final : public Platform::Views::ScreenshotPage {
public:
    ~ChatPage() override {
        for (const auto& continuation : continuations) {
            continuation.finish();
        }
    }

    QWidget* chat(RuvoDesignKit::WindowForm form) {
        auto canClear = pc::AsyncStream<bool>::makeStream();
        continuations.push_back(canClear.continuation);
        auto model = ChatViewModel::make(
            ChatTrackerType::ChatID(UUID::random()), std::make_shared<ChatHistoryProviderMock>(exchange()),
            std::make_shared<ChatTrackerTypeMock>(), std::move(canClear.stream), {}, std::nullopt, std::nullopt,
            pc::Duration::seconds(1.0), {}, pc::ContinuousClock::shared());
        canClear.continuation.yield(true);
        models.push_back(model);
        QWidget* host = form.isClassic() ? new ClassicHost : new QWidget;
        RuvoDesignKit::setWindowForm(*host, form);
        auto* layout = new QVBoxLayout(host);
        layout->setContentsMargins(form.isClassic() ? 8 : 0, 8, form.isClassic() ? 8 : 0, 8);
        layout->addWidget(new ChatView(model, {}, 0, {}, host));
        model->loadInitialMessages();
        return host;
    }

    /// The histories load off the main thread; the picture waits for them (at most two seconds).
    void waitForHistories() {
        QElapsedTimer timer;
        timer.start();
        const auto loaded = [&] {
            return std::all_of(models.begin(), models.end(),
                               [](const auto& model) { return model->initialLoadCompleted().get(); });
        };
        while (!loaded() && timer.elapsed() < 2000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        QCoreApplication::processEvents();
    }

private:
    std::vector<pc::AsyncStream<bool>::Continuation> continuations;
    std::vector<std::shared_ptr<ChatViewModel>> models;
};

} // namespace

Platform::Views::ScreenshotEntry chatViewScreenshot() {
    // Wide enough for the classic window to hold its 900-point card beside the companion column.
    return {"chat-view", QSize(1400, 560), [] {
                auto page = std::make_unique<ChatPage>();
                auto* row = new QHBoxLayout(page.get());
                row->setContentsMargins(16, 16, 16, 16);
                row->setSpacing(24);
                row->addWidget(page->chat(RuvoDesignKit::WindowForm::companion()), 0);
                row->addWidget(page->chat(RuvoDesignKit::WindowForm::classic(false)), 1);
                page->waitForHistories();
                return page;
            }};
}

} // namespace RuvoComponents
