#include "../../Tests/Support/RecordingAssistantStore.hpp"
#include <RuvoModule/Widgets/Tests/ChatScreenTestSupport.hpp>

#include <RuvoModule/ChatScreen/RuvoHeaderViewModel.hpp>
#include <RuvoModule/ChatScreen/Widgets/ChatHeaderScreenshot.hpp>
#include <RuvoModule/ChatScreen/Widgets/RuvoHeaderIconButton.hpp>
#include <RuvoModule/ChatScreen/Widgets/RuvoPoweredByHeader.hpp>
#include <RuvoModule/Resources/RuvoModuleStrings.hpp>

#include <RuvoComponents/Strings/RuvoComponentsStrings.hpp>

#include <RuvoDomain/Tests/ChatTestSupport.hpp>

#include <Platform/Views/Widgets/QtMainExecutor.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>

#include <cmath>
#include <functional>

namespace {

using namespace RuvoModule;
using Platform::Views::OffscreenApplication;
using RuvoApplication::AssistantState;
using RuvoApplication::ChatID;
using RuvoDomain::UUID;

using TestSupport::waitOnMainThread;

AssistantState selecting(const ChatID& chat, bool thinking) {
    AssistantState state;
    state.selectedDestination = RuvoApplication::SelectedDestination::chat(chat);
    RuvoDomain::Chat held(chat);
    if (thinking) {
        held.apply(
            RuvoDomain::Testing::ChatScript(chat).user(RuvoDomain::Testing::ChatScript::TurnID(UUID::random()), "hi"));
    }
    state.chatStates.emplace(chat, held);
    return state;
}

struct HeaderHarness {
    TestSupport::StoreFixture fixture;
    std::vector<ChatID> cleared;
    std::shared_ptr<RuvoHeaderViewModel> model =
        std::make_shared<RuvoHeaderViewModel>(fixture.store, [this](const ChatID& chat) { cleared.push_back(chat); });
    RuvoPoweredByHeader header{model, false, [] { return std::size_t{3}; }};

    HeaderHarness() {
        header.resize(560, RuvoPoweredByHeader::fixedHeight);
        model->startObserving();
        OffscreenApplication::show(header);
    }
    RuvoHeaderIconButton& button() const { return *header.clearButton(); }
};

TEST(RuvoPoweredByHeader, EachTextIsDrawnWholeDownToItsDescentAndTheLineStaysCentredWhereItWas) {
    HeaderHarness harness;
    const QRect headerRect = harness.header.rect();
    const auto labels = harness.header.findChildren<QLabel*>();
    std::vector<std::string> texts;
    for (const QLabel* label : labels) {
        if (label->text().isEmpty()) {
            continue; // the icon
        }
        texts.push_back(label->text().toStdString());
        // What the header shows of it: its rectangle cut by each ancestor's.
        QRect full(label->mapTo(&harness.header, QPoint(0, 0)), label->size());
        QRect shown = full & headerRect;
        for (const QWidget* ancestor = label->parentWidget(); ancestor != &harness.header;
             ancestor = ancestor->parentWidget()) {
            shown &= QRect(ancestor->mapTo(&harness.header, QPoint(0, 0)), ancestor->size());
        }
        EXPECT_EQ(shown, full) << texts.back();
        // Tall enough for the face's ascent and descent, not only for their rounded whole points.
        const QFontMetricsF metrics(label->font(), label);
        EXPECT_GE(label->height(), std::ceil(metrics.ascent() + metrics.descent())) << texts.back();
    }
    EXPECT_EQ(texts, (std::vector<std::string>{RuvoModuleStrings::Home::poweredBy(), "Ruvo",
                                               RuvoModuleStrings::Home::subtitle()}));
    // The powered-by line centred on its 16-point row 24 points down, where the clear button is centred; the subtitle 2
    // under that row.
    const QLabel* poweredBy = labels[0];
    const QLabel* subtitle = labels.back();
    const int lineMiddle = poweredBy->mapTo(&harness.header, QPoint(0, 0)).y() * 2 + poweredBy->height();
    EXPECT_LE(std::abs(lineMiddle - 2 * (RuvoPoweredByHeader::margin + 8)), 1);
    EXPECT_EQ(subtitle->mapTo(&harness.header, QPoint(0, 0)).y(), RuvoPoweredByHeader::margin + 16 + 2);
}

TEST(RuvoPoweredByHeader, ATurnThatThinksDisablesTheClearButtonAndItsHighlight) {
    HeaderHarness harness;
    const ChatID chat(UUID::random());
    auto& button = harness.button();
    EXPECT_EQ(button.size(), QSize(32, 32));
    EXPECT_EQ(OffscreenApplication::findByIdentifier(harness.header, QStringLiteral("ruvo-header-clear-chat")),
              &button);
    EXPECT_EQ(button.accessibleName().toStdString(), RuvoModuleStrings::Header::clearChat());
    EXPECT_EQ(harness.header.height(), 64);
    // Right edge 24 points in, centred on the 16-point line 24 points down.
    EXPECT_EQ(button.geometry(), QRect(560 - 24 - 32, 24 + 8 - 16, 32, 32));

    harness.fixture.recording->publish(selecting(chat, false));
    // The header redraws in a pass of the event loop after the change.
    waitOnMainThread([&] { return harness.model->activeChatID() == chat && button.isEnabled(); });
    OffscreenApplication::hoverEnter(button);
    EXPECT_DOUBLE_EQ(button.highlightOpacity(), 0.1);
    EXPECT_DOUBLE_EQ(button.iconOpacity(), 1.0);
    OffscreenApplication::click(button);
    EXPECT_TRUE(harness.cleared.empty()) << "the click asks first";
    ASSERT_TRUE(harness.header.clearQuestion());
    EXPECT_EQ(harness.header.clearQuestion()->informativeText(),
              "Its 3 messages will be deleted. This can't be undone.");
    for (auto* answer : harness.header.clearQuestion()->buttons()) {
        if (answer->text().toStdString() == RuvoComponents::RuvoComponentsStrings::Chat::ClearQuestion::clear()) {
            OffscreenApplication::click(*answer);
        }
    }
    OffscreenApplication::drain();
    EXPECT_EQ(harness.cleared, std::vector<ChatID>{chat});

    // A turn that starts while the question is open leaves nothing to answer: the question goes unanswered.
    OffscreenApplication::click(button);
    const QPointer<QMessageBox> question = harness.header.clearQuestion();
    ASSERT_TRUE(question);
    harness.fixture.recording->publish(selecting(chat, true));
    waitOnMainThread([&] { return !button.isEnabled(); });
    OffscreenApplication::drain();
    EXPECT_FALSE(question);
    EXPECT_EQ(harness.cleared.size(), 1U);
    EXPECT_TRUE(button.isHovering());
    EXPECT_DOUBLE_EQ(button.highlightOpacity(), 0.0) << "no highlight while disabled";
    EXPECT_DOUBLE_EQ(button.iconOpacity(), 0.3);
    OffscreenApplication::click(button);
    EXPECT_EQ(harness.cleared.size(), 1U);

    OffscreenApplication::hoverLeave(button);
    harness.fixture.recording->publish(selecting(chat, false));
    waitOnMainThread([&] { return button.isEnabled(); });
    EXPECT_DOUBLE_EQ(button.highlightOpacity(), 0.0) << "the pointer left";
}

TEST(RuvoPoweredByHeader, AnEmptyChatKeepsTheButtonDisabledWhateverTheModelSays) {
    HeaderHarness harness;
    const ChatID chat(UUID::random());
    harness.fixture.recording->publish(selecting(chat, false));
    waitOnMainThread([&] { return harness.model->activeChatID() == chat; });
    harness.header.setChatEmpty(true);
    EXPECT_FALSE(harness.button().isEnabled());
    harness.header.setChatEmpty(false);
    EXPECT_TRUE(harness.button().isEnabled());
}

TEST(ChatHeaderScreenshot, ShowsTheHeaderEnabledHoveredAndDisabled) {
    const auto entry = chatHeaderScreenshot();
    EXPECT_EQ(entry.name, "chat-header");
    const auto root = entry.build();
    std::vector<RuvoPoweredByHeader*> headers;
    for (auto* widget : root->findChildren<QWidget*>()) {
        if (auto* header = dynamic_cast<RuvoPoweredByHeader*>(widget)) {
            headers.push_back(header);
        }
    }
    ASSERT_EQ(headers.size(), 3U);
    EXPECT_TRUE(headers[0]->clearButton()->isEnabled());
    EXPECT_TRUE(headers[1]->clearButton()->isHovering());
    EXPECT_FALSE(headers[2]->clearButton()->isEnabled());
}

} // namespace
