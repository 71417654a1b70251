#include <RuvoComponents/Transcript/RuvoFileOutputMessageViewModel.hpp>
#include <RuvoComponents/Transcript/SystemMessageViewModel.hpp>
#include <RuvoComponents/Transcript/UserMessageViewModel.hpp>

#include <RuvoDesignKit/Windows/DynamicWindowContentCalculator.hpp>

#include "TranscriptFixtures.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace RuvoComponents {
namespace {

using RuvoDesignKit::DynamicWindowContentCalculator;
using RuvoDesignKit::WindowForm;
using Testing::fileURL;
using Testing::turnA;
using Testing::turnB;

MessageAttachment attachment(const std::string& path) {
    return MessageAttachment(MessageAttachment::AttachmentType::file(fileURL(path)));
}

ChatUIMessage userMessage(std::string text, std::vector<MessageAttachment> attachments, TurnID turn = turnA()) {
    return ChatUIMessage("request", UserMessageContents(std::move(text), std::move(attachments)), std::move(turn));
}

ChatUIMessage fileMessage(const std::string& path, TurnID turn = turnA()) {
    return ChatUIMessage("file", RuvoFileMesageContents(fileURL(path)), std::move(turn));
}

ChatUIMessage memorySaved(std::string id) {
    return ChatUIMessage(std::move(id), SystemChatMessageContents(SystemChatMessageContents::Kind::memorySaved),
                         turnA());
}

ChatUIMessage transcriptReply(std::string id, std::string text) {
    return ChatUIMessage(
        std::move(id),
        RuvoTextMessageContents(RuvoTextMessageContents::Status::finished(std::move(text)), std::nullopt), turnA());
}

/// How many times a tracking of what `read` reads is woken while `act` runs; tracking again after each wake. The
/// tracking left registered afterwards is disarmed, so later changes of the same properties count nowhere.
int wakes(const std::function<void()>& read, const std::function<void()>& act) {
    struct Counter {
        std::function<void()> read;
        int count = 0;
        bool active = true;
    };
    auto counter = std::make_shared<Counter>(Counter{read});
    struct Track {
        static void on(const std::shared_ptr<Counter>& counter) {
            Platform::Concurrency::withObservationTracking(counter->read, [counter] {
                if (counter->active) {
                    ++counter->count;
                    on(counter);
                }
            });
        }
    };
    Track::on(counter);
    act();
    counter->active = false;
    return counter->count;
}

TEST(UserMessageViewModel, CopiesTextAndAttachmentsOfRequestsAndKeepsThemForOtherCases) {
    const auto photo = attachment("/home/u/photo.png");
    const auto notes = attachment("/home/u/notes.txt");
    // The same file attached again: a new identity, so a different element.
    const auto notesAgain = attachment("/home/u/notes.txt");
    auto model = std::make_shared<UserMessageViewModel>(userMessage("Free up space", {photo}));
    EXPECT_EQ(model->text().get(), "Free up space");
    EXPECT_EQ(model->attachments().get(), std::vector{photo});
    EXPECT_FALSE(model->isExpandable().get());

    const auto readAll = [&] {
        (void)model->text().get();
        (void)model->attachments().get();
        (void)model->isExpandable().get();
    };
    struct Step {
        const char* name;
        ChatUIMessage message;
        int wakes;
        std::string text;
        std::vector<MessageAttachment> attachments;
    };
    const Step steps[] = {
        // A new turn with equal contents reaches the hook, but the values are equal element by element.
        {"equal contents", userMessage("Free up space", {photo}, turnB()), 0, "Free up space", {photo}},
        {"new text", userMessage("Free up more", {photo}, turnB()), 1, "Free up more", {photo}},
        {"new attachments", userMessage("Free up more", {photo, notes}, turnB()), 1, "Free up more", {photo, notes}},
        {"reattached file",
         userMessage("Free up more", {photo, notesAgain}, turnB()),
         1,
         "Free up more",
         {photo, notesAgain}},
        {"other case", transcriptReply("request", "Done"), 0, "Free up more", {photo, notesAgain}},
        {"emptied", userMessage("", {}, turnB()), 2, "", {}},
    };
    model->setIsExpandable(true);
    for (const auto& step : steps) {
        EXPECT_EQ(wakes(readAll, [&] { model->setMessage(step.message); }), step.wakes) << step.name;
        EXPECT_EQ(model->text().get(), step.text) << step.name;
        EXPECT_EQ(model->attachments().get(), step.attachments) << step.name;
        EXPECT_TRUE(model->isExpandable().get()) << step.name;
    }
}

TEST(UserMessageViewModel, StartsEmptyForOtherCasesAndTheBindingWritesOnlyChanges) {
    auto model = std::make_shared<UserMessageViewModel>(transcriptReply("request", "Hello"));
    EXPECT_EQ(model->text().get(), "");
    EXPECT_TRUE(model->attachments().get().empty());

    auto binding = model->isExpandableBinding();
    const auto readExpandable = [&] { (void)model->isExpandable().get(); };
    EXPECT_EQ(wakes(readExpandable, [&] { binding.set(false); }), 0);
    EXPECT_EQ(wakes(readExpandable, [&] { binding.set(true); }), 1);
    EXPECT_TRUE(binding.get());
    model.reset();
    EXPECT_FALSE(binding.get());
    binding.set(true); // a released model is not written
}

TEST(UserMessageLayout, FollowsTheFormTheContentsAndTheMeasuredWidths) {
    const auto companion = WindowForm::companion();
    const auto classic = WindowForm::classic(false);
    const DynamicWindowContentCalculator tall({}, 700);
    struct Case {
        const char* name;
        WindowForm form;
        bool textEmpty;
        bool attachmentsEmpty;
        double textWidth;
        double attachmentsWidth;
        const DynamicWindowContentCalculator* calculator;
        double limit;
        double top;
        double bottom;
        bool hasThumbnailRow;
        double rowWidth;
        bool hasCopyRow;
        bool hasHoverCopy;
        double lineSpacing;
        double textPadding;
    };
    const Case cases[] = {
        {"text only", companion, false, true, 180, 0, nullptr, 500, 20, -10, false, 180, true, false, 2, 0},
        {"half of 700", companion, false, true, 180, 0, &tall, 350, 20, -10, false, 180, true, false, 2, 0},
        {"attachments only", companion, true, false, 0, 130, nullptr, 500, 20, 20, true, 130, false, false, 2, 0},
        {"wide thumbnails alone", companion, true, false, 0, 600, nullptr, 500, 20, 20, true, 340, false, false, 2, 0},
        {"text wider than thumbnails", companion, false, false, 200, 130, nullptr, 500, 20, -10, true, 200, true, false,
         2, 0},
        {"wide text", companion, false, false, 500, 130, nullptr, 500, 20, -10, true, 340, true, false, 2, 0},
        // The width of a text since emptied still counts.
        {"stale text width", companion, true, false, 250, 130, nullptr, 500, 20, 20, true, 250, false, false, 2, 0},
        {"classic text", classic, false, false, 200, 130, nullptr, 500, 16, 16, true, 200, false, true, 3, 1.5},
        {"classic attachments only", WindowForm::classic(true), true, false, 0, 130, &tall, 350, 16, 16, true, 130,
         false, false, 3, 1.5},
    };
    for (const auto& c : cases) {
        const UserMessageLayout layout(c.form, c.textEmpty, c.attachmentsEmpty, c.textWidth, c.attachmentsWidth,
                                       c.calculator);
        EXPECT_EQ(layout.maxCollapsedHeight, c.limit) << c.name;
        EXPECT_EQ(layout.topInset, c.top) << c.name;
        EXPECT_EQ(layout.leadingInset, c.top) << c.name;
        EXPECT_EQ(layout.trailingInset, c.top) << c.name;
        EXPECT_EQ(layout.bottomInset, c.bottom) << c.name;
        EXPECT_EQ(layout.hasTextView, !c.textEmpty) << c.name;
        EXPECT_EQ(layout.hasThumbnailRow, c.hasThumbnailRow) << c.name;
        EXPECT_EQ(layout.thumbnailRowWidth, c.rowWidth) << c.name;
        EXPECT_EQ(layout.hasCopyRow, c.hasCopyRow) << c.name;
        EXPECT_EQ(layout.hasHoverCopyControl, c.hasHoverCopy) << c.name;
        EXPECT_EQ(layout.lineSpacing, c.lineSpacing) << c.name;
        EXPECT_EQ(layout.textVerticalPadding, c.textPadding) << c.name;
    }
}

TEST(RuvoFileOutputMessageViewModel, HoldsTheFileOfFileMessagesAndIgnoresOtherCases) {
    const auto chat = ChatTrackerType::ChatID(Testing::uuid(Testing::turnAText));
    RuvoFileOutputMessageViewModel model(fileMessage("/home/u/report.pdf"), chat);
    EXPECT_EQ(model.fileURLs().get(), std::vector{fileURL("/home/u/report.pdf")});
    EXPECT_EQ(model.chatID(), chat);

    const auto read = [&] { (void)model.fileURLs().get(); };
    EXPECT_EQ(wakes(read, [&] { model.setMessage(fileMessage("/home/u/report.pdf", turnB())); }), 0);
    EXPECT_EQ(wakes(read, [&] { model.setMessage(transcriptReply("file", "text")); }), 0);
    EXPECT_EQ(model.fileURLs().get(), std::vector{fileURL("/home/u/report.pdf")});
    EXPECT_EQ(wakes(read, [&] { model.setMessage(fileMessage("/home/u/other.pdf")); }), 1);
    EXPECT_EQ(model.fileURLs().get(), std::vector{fileURL("/home/u/other.pdf")});

    RuvoFileOutputMessageViewModel other(transcriptReply("file", "Hello"), chat);
    EXPECT_TRUE(other.fileURLs().get().empty());
    other.setMessage(memorySaved("file"));
    other.setMessage(transcriptReply("file", "Bye"));
    EXPECT_TRUE(other.fileURLs().get().empty());
}

TEST(SystemMessageViewModel, TheKindStaysMemorySavedAfterAnyUpdate) {
    SystemMessageViewModel model(memorySaved("system"));
    const auto read = [&] { (void)model.kind().get(); };
    for (const auto& next : {memorySaved("other"), transcriptReply("system", "text"), fileMessage("/tmp/a")}) {
        EXPECT_EQ(wakes(read, [&] { model.setMessage(next); }), 0);
        EXPECT_EQ(model.kind().get(), SystemChatMessageContents::Kind::memorySaved);
    }
}

} // namespace
} // namespace RuvoComponents
