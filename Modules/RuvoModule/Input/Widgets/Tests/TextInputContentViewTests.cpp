#include <RuvoModule/Input/DynamicInputViewModel.hpp>
#include <RuvoModule/Input/Widgets/TextInputContentView.hpp>
#include <RuvoModule/Testing/ScriptedAssistantStore.hpp>
#include <RuvoModule/Voice/Widgets/VoiceInputButton.hpp>

#include <RuvoApplication/Store/AssistantStore.hpp>

#include <RuvoDesignKit/Input/Widgets/InputBorderGlow.hpp>
#include <RuvoDesignKit/Input/Widgets/NSTextEditorView.hpp>
#include <RuvoDesignKit/Input/Widgets/QueryInput.hpp>
#include <RuvoDesignKit/Tokens/ReduceMotion.hpp>

#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <chrono>
#include <functional>

#include <memory>

namespace RuvoModule {
namespace {

using ActionButton = DynamicInputViewModel::ActionButton;
using Platform::Concurrency::Duration;
using Platform::Views::OffscreenApplication;

/// Runs the event loop until `done`, for a bounded wall time, as work lands from other threads.
void waitUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    ASSERT_TRUE(done());
    OffscreenApplication::drain();
}

/// An input bar over a scripted store in a 600-point window.
struct Bar {
    explicit Bar(std::optional<bool> reduceMotion = false) {
        if (reduceMotion) {
            Platform::Views::EnvironmentValues values = Platform::Views::ownEnvironment(window);
            RuvoDesignKit::setAccessibilityReduceMotion(values, *reduceMotion);
            Platform::Views::setOwnEnvironment(window, values);
        }
        model = DynamicInputViewModel::make(store, DynamicInputViewModel::ChatID(Platform::Foundation::UUID()),
                                            Duration::milliseconds(200), clock);
        auto* column = new QVBoxLayout(&window);
        view = new TextInputContentView(model);
        column->addWidget(view);
        column->addStretch();
        window.resize(600, 600);
        OffscreenApplication::show(window);
        OffscreenApplication::drain();
    }
    ~Bar() {
        delete view; // none when a test took it down
        model.reset();
        clock->advance(Duration::seconds(std::int64_t{3600}));
        OffscreenApplication::drain();
    }

    void type(const QString& text) {
        OffscreenApplication::keyClicks(view->field()->editorView(), text);
        OffscreenApplication::drain();
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        OffscreenApplication::keyClick(view->field()->editorView(), key, modifiers);
        OffscreenApplication::drain();
    }

    std::shared_ptr<Platform::Concurrency::ManualClock> clock = std::make_shared<Platform::Concurrency::ManualClock>();
    std::shared_ptr<Testing::ScriptedStore> scripted = std::make_shared<Testing::ScriptedStore>();
    std::shared_ptr<RuvoApplication::AssistantStore> store =
        std::make_shared<RuvoApplication::AssistantStore>(scripted);
    std::shared_ptr<DynamicInputViewModel> model;
    QWidget window;
    TextInputContentView* view = nullptr;
};

TEST(TextInputContentView, TheSlotShowsMicThenSendWhileTypingAndMicAgainWhenCleared) {
    Bar bar;
    EXPECT_EQ(bar.view->shownActionButton(), ActionButton::mic);
    EXPECT_EQ(bar.view->actionButtonView()->objectName(), "Ruvo.Input.mic");
    EXPECT_EQ(bar.view->actionSlot()->size(), QSize(24, 24));
    bar.type("Scan");
    EXPECT_EQ(bar.view->shownActionButton(), ActionButton::send);
    EXPECT_EQ(bar.view->actionButtonView()->objectName(), "Ruvo.Input.send");
    for (int i = 0; i < 4; ++i) {
        bar.key(Qt::Key_Backspace);
    }
    EXPECT_EQ(bar.view->shownActionButton(), ActionButton::mic);

    RuvoApplication::AssistantState dictating;
    dictating.voiceInput.isRunning = true;
    bar.scripted->publish(dictating);
    waitUntil([&] { return bar.model->appliedStates() == 2; });
    EXPECT_EQ(bar.view->actionButtonView()->objectName(), "Ruvo.Input.listening");
    auto* listening = static_cast<VoiceInputButton*>(bar.view->actionButtonView());
    ASSERT_TRUE(listening->isShowingListeningForm());

    bar.model->beginSending();
    OffscreenApplication::drain();
    EXPECT_EQ(bar.view->actionButtonView()->objectName(), "Ruvo.Input.stop");
    EXPECT_EQ(OffscreenApplication::findByIdentifier(bar.window, "Ruvo.Input.field") != nullptr, true);
}

TEST(TextInputContentView, ReturnSendsAndReturnWithAModifierDoesNot) {
    for (const auto modifier : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier}) {
        Bar bar;
        bar.type("Scan");
        bar.key(Qt::Key_Return, modifier);
        EXPECT_TRUE(bar.scripted->actions().empty()) << modifier;
    }
    Bar bar;
    bar.type("Scan");
    bar.key(Qt::Key_Return);
    EXPECT_EQ(bar.scripted->actions(), (std::vector<std::string>{"submit Scan"}));
    EXPECT_EQ(bar.model->queryInputState()->text(), "");
}

TEST(TextInputContentView, ThePanelStaysBetween48And380PointsHigh) {
    Bar bar;
    EXPECT_GE(bar.view->height(), 48);
    QString lines;
    for (int line = 0; line < 40; ++line) {
        lines += QString("Line %1\n").arg(line);
    }
    bar.model->queryInputState()->setText(lines.toStdString());
    bar.view->field()->textChanged();
    OffscreenApplication::drain();
    EXPECT_LE(bar.view->height(), 380);
    EXPECT_GE(bar.view->height(), 300);
    EXPECT_LE(bar.view->width(), 728);
}

TEST(TextInputContentView, TheGlowShowsOnlyWhileIdleWithMotionAndPlaysOnShow) {
    {
        Bar bar;
        ASSERT_NE(bar.view->borderGlow(), nullptr);
        EXPECT_TRUE(bar.view->borderGlow()->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Shown: the glow plays after the session's delay.
        bar.clock->waitForSleepers(1);
        bar.clock->advance(Duration::milliseconds(200));
        waitUntil([&] { return bar.model->borderAnimationTrigger().get() == 1; });
        bar.model->beginSending();
        OffscreenApplication::drain();
        EXPECT_EQ(bar.view->borderGlow(), nullptr);
    }
    Bar reduced(true);
    EXPECT_EQ(reduced.view->borderGlow(), nullptr);
}

TEST(TextInputContentView, ASuggestionFillsAnEmptyFieldOnRightArrowOrTab) {
    Bar bar;
    RuvoApplication::AssistantState state;
    RuvoDomain::Chat chat(bar.model->chatID());
    const RuvoDomain::Phantom<RuvoDomain::TurnEvent, Platform::Foundation::UUID> turn{Platform::Foundation::UUID()};
    const auto event = [&](RuvoDomain::TurnEvent::Kind kind) {
        return RuvoDomain::TurnEvent(turn, bar.model->chatID(), std::move(kind), Platform::Foundation::Date(0));
    };
    chat.apply(
        event(RuvoDomain::TurnEvent::Kind::replySuggested(*RuvoDomain::ReplySuggestion::make("Empty the trash"))));
    chat.apply(event(RuvoDomain::TurnEvent::Kind::turnCompleted()));
    state.chatStates.emplace(bar.model->chatID(), chat);
    bar.scripted->publish(state);
    waitUntil([&] { return bar.model->appliedStates() == 2; });
    EXPECT_EQ(bar.view->field()->prompt(), "Empty the trash");
    ASSERT_NE(bar.view->field()->keyHintBadge(), nullptr);

    bar.key(Qt::Key_Right, Qt::ShiftModifier); // goes on to the field
    EXPECT_EQ(bar.model->queryInputState()->text(), "");
    bar.key(Qt::Key_Tab);
    EXPECT_EQ(bar.model->queryInputState()->text(), "Empty the trash");
    EXPECT_EQ(bar.view->field()->text(), "Empty the trash");
}

TEST(TextInputContentView, GoingAwayStopsDictation) {
    Bar bar;
    delete bar.view;
    bar.view = nullptr;
    EXPECT_EQ(bar.scripted->actions(), (std::vector<std::string>{"voice stop"}));
}

} // namespace
} // namespace RuvoModule
