#include <PulseSurvey/BundleFinder.hpp>
#include <PulseSurvey/SurveyTexts.hpp>
#include <PulseSurvey/Widgets/FeedbackTextView.hpp>
#include <PulseSurvey/Widgets/SurveyBackgroundView.hpp>
#include <PulseSurvey/Widgets/SurveyView.hpp>
#include <PulseSurvey/Widgets/SurveyViewController.hpp>

#include <Platform/Publishers/TestScheduler.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QTextCursor>

namespace PulseSurvey {
namespace {

using Platform::Concurrency::Duration;
using Platform::Views::OffscreenApplication;
using Rating = SurveyCardContent::Rating;

struct Harness {
    explicit Harness(double radius = 24, bool closeButton = true) {
        const SurveyBundle english(BundleFinder::bundle(), "en");
        model = std::make_shared<SurveySessionModel>(
            makeDefinition("Sparrowick", english),
            [this](const SurveyAnswers& answers) { submitted.push_back(answers); }, [this] { ++closeRequests; });
        viewController = std::make_unique<SurveyViewController>(
            SurveyViewSpec{model, makeStrings(english), radius, closeButton, [this] { ++appearances; }}, scheduler);
        OffscreenApplication::show(*viewController);
    }

    [[nodiscard]] SurveyView& view() const { return viewController->rootView(); }
    void click(QWidget& widget) const {
        OffscreenApplication::click(widget);
        OffscreenApplication::drain();
    }
    void choose(Rating rating, std::int64_t point) const { click(view().scaleButton(rating, point)); }

    std::vector<SurveyAnswers> submitted;
    int closeRequests = 0;
    int appearances = 0;
    std::shared_ptr<Platform::Publishers::TestScheduler> scheduler =
        std::make_shared<Platform::Publishers::TestScheduler>();
    std::shared_ptr<SurveySessionModel> model;
    std::unique_ptr<SurveyViewController> viewController;
};

TEST(SurveyView, TheSubmitButtonIsDimmedAndDeafUntilBothScalesAreAnswered) {
    Harness h;
    EXPECT_FALSE(h.view().submitButton().isEnabled());
    EXPECT_DOUBLE_EQ(h.view().submitOpacity(), 0.3);
    h.click(h.view().submitButton());
    EXPECT_TRUE(h.submitted.empty());

    h.choose(Rating::easeOfUse, 3);
    EXPECT_FALSE(h.view().submitButton().isEnabled());
    h.choose(Rating::featureFit, 7);
    EXPECT_TRUE(h.view().submitButton().isEnabled());
    EXPECT_DOUBLE_EQ(h.view().submitOpacity(), 1);
    h.click(h.view().submitButton());
    EXPECT_EQ(h.submitted, (std::vector<SurveyAnswers>{{3, 7, ""}}));
}

TEST(SurveyView, AScaleKeepsOnlyTheLastChosenPoint) {
    Harness h;
    for (const auto point : {4, 6, 6}) {
        h.choose(Rating::easeOfUse, point);
        for (const auto other : SurveyCardContent::scalePoints) {
            EXPECT_EQ(h.view().isScaleButtonSelected(Rating::easeOfUse, other), other == point)
                << "after " << point << ": " << other;
            EXPECT_FALSE(h.view().isScaleButtonSelected(Rating::featureFit, other));
        }
    }
    EXPECT_EQ(h.model->easeOfUse(), 6);
    EXPECT_EQ(h.view().scaleButton(Rating::featureFit, 1).size(), QSize(48, 32));
}

TEST(SurveyView, ThePlaceholderShowsOnlyForAnEmptyFieldAndLetsClicksThrough) {
    Harness h;
    auto& field = h.view().feedbackTextView();
    auto& placeholder = h.view().placeholder();
    EXPECT_TRUE(placeholder.isVisible());
    EXPECT_EQ(placeholder.pos(), QPoint(13, 8));
    EXPECT_TRUE(placeholder.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(placeholder.text().toStdString(), h.model->survey().openFeedbackPrompt);

    // A click on the placeholder lands in the text view.
    OffscreenApplication::click(*field.viewport(), QPoint(4, 4));
    OffscreenApplication::drain();
    EXPECT_TRUE(field.hasFocus());

    OffscreenApplication::keyClicks(field, "a");
    OffscreenApplication::drain();
    EXPECT_FALSE(placeholder.isVisible());
    OffscreenApplication::keyClick(field, Qt::Key_Backspace);
    OffscreenApplication::drain();
    EXPECT_TRUE(placeholder.isVisible());
    OffscreenApplication::keyClicks(field, " ");
    OffscreenApplication::drain();
    EXPECT_FALSE(placeholder.isVisible()) << "a single space hides it";
    EXPECT_EQ(h.model->openFeedback(), " ");
}

TEST(SurveyView, PastingPastTheCapLeavesTheFirstThousandCharacters) {
    Harness h;
    auto& field = h.view().feedbackTextView();
    QString text;
    for (int i = 0; i < 1200; ++i) {
        text += QChar(u'a' + i % 26);
    }
    QApplication::clipboard()->setText(text);
    field.setFocus();
    field.paste();
    OffscreenApplication::drain();
    EXPECT_EQ(field.toPlainText(), text.left(1000));
    EXPECT_EQ(h.model->openFeedback(), text.left(1000).toStdString());
}

TEST(SurveyView, AfterSubmittingTheThankYouContentClosesOnceAfterOneAndAHalfSeconds) {
    Harness h;
    EXPECT_TRUE(h.view().closeButton().isVisible());
    EXPECT_EQ(h.view().closeButton().accessibleName(), "Close survey");
    EXPECT_EQ(h.view().closeButton().geometry(), QRect(12, 12, 24, 24));
    h.choose(Rating::easeOfUse, 1);
    h.choose(Rating::featureFit, 2);
    h.click(h.view().submitButton());
    EXPECT_FALSE(h.view().closeButton().isVisible()) << "gone even though the card shows one";
    EXPECT_TRUE(h.view().thankYouContent().isVisible());
    EXPECT_FALSE(h.view().questionsContent().isVisible());

    h.scheduler->advance(Duration::milliseconds(1499));
    EXPECT_EQ(h.closeRequests, 0);
    h.scheduler->advance(Duration::milliseconds(1));
    EXPECT_EQ(h.closeRequests, 1);
}

TEST(SurveyView, TheCloseMarkIsACrossNotADot) {
    Harness h;
    QWidget& button = h.view().closeButton();
    QImage image(button.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // The light pixels of the mark, well apart from the faint disc.
    QRect mark;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) > 180) {
                mark |= QRect(x, y, 1, 1);
            }
        }
    }
    EXPECT_GE(mark.width(), 6);
    EXPECT_GE(mark.height(), 6);
    EXPECT_EQ(mark.center(), QRect(QPoint(), button.size()).center());
}

TEST(SurveyView, EscapeClosesAtOnceAndTheLaterTimerDoesNothing) {
    for (const bool closeButton : {true, false}) {
        Harness h(24, closeButton);
        EXPECT_EQ(h.view().closeButton().isVisible(), closeButton);
        h.choose(Rating::easeOfUse, 5);
        h.choose(Rating::featureFit, 5);
        h.click(h.view().submitButton());
        OffscreenApplication::keyClick(h.view().feedbackTextView(), Qt::Key_Escape);
        OffscreenApplication::drain();
        EXPECT_EQ(h.closeRequests, 1) << closeButton;
        h.scheduler->advance(Duration::milliseconds(2000));
        EXPECT_EQ(h.closeRequests, 1) << closeButton;
    }
    // Before submitting, the close button's shortcut takes Escape.
    Harness h;
    OffscreenApplication::keyClick(h.view().feedbackTextView(), Qt::Key_Escape);
    OffscreenApplication::drain();
    EXPECT_EQ(h.closeRequests, 1);
    EXPECT_TRUE(h.model->hasRequestedClose());
}

TEST(SurveyView, TheCardIsBorderedAndRoundedOnlyWithARadius) {
    for (const double radius : {0.0, 24.0}) {
        Harness h(radius);
        const auto shape = h.view().cardShape();
        EXPECT_EQ(h.view().width(), 432);
        EXPECT_EQ(h.view().content().showsBorder(), radius > 0);
        EXPECT_EQ(shape.contains(QPointF(1, 1)), radius == 0) << radius;
        EXPECT_TRUE(shape.contains(QPointF(24, 24))) << radius;

        // Whatever the card holds is cut at its outline: a child over the whole card stays out of the corners.
        auto* cover = new QWidget(&h.view());
        cover->setGeometry(h.view().rect());
        cover->setAutoFillBackground(true);
        cover->setPalette(QPalette(Qt::red));
        cover->show();
        // Drawn from its parent, as on screen.
        const QImage drawn = h.viewController->grab().toImage();
        const QRect card = h.view().geometry();
        EXPECT_EQ(drawn.pixelColor(card.topLeft()) == QColor(Qt::red), radius == 0) << radius;
        EXPECT_EQ(drawn.pixelColor(card.bottomRight()) == QColor(Qt::red), radius == 0) << radius;
        EXPECT_EQ(drawn.pixelColor(card.center()), QColor(Qt::red)) << radius;
    }
}

TEST(SurveyViewController, RunsOnFirstAppearOnceAcrossHideAndShow) {
    Harness h;
    EXPECT_EQ(h.appearances, 1);
    EXPECT_TRUE(h.viewController->hasAppeared());
    h.viewController->hide();
    OffscreenApplication::show(*h.viewController);
    EXPECT_EQ(h.appearances, 1);
}

TEST(SurveyBackgroundView, DrawsNothingWithoutAPainter) {
    SurveyBackgroundView::draw(nullptr, QRectF(0, 0, 10, 10));
    QPainter inactive;
    SurveyBackgroundView::draw(&inactive, QRectF(0, 0, 10, 10));
    EXPECT_EQ(SurveyBackgroundView::glows().size(), 3U);

    SurveyBackgroundView view;
    view.resize(40, 30);
    EXPECT_TRUE(view.testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_FALSE(view.grab().isNull());
}

TEST(FeedbackTextView, TheUpdateReplacesOnlyADifferentText) {
    std::string stored = "hello";
    FeedbackTextView view(Platform::Views::Binding<std::string>([&] { return stored; },
                                                                [&](std::string text) { stored = std::move(text); }));
    EXPECT_EQ(view.toPlainText(), "hello");
    auto cursor = view.textCursor();
    cursor.setPosition(2);
    view.setTextCursor(cursor);
    view.update();
    EXPECT_EQ(view.textCursor().position(), 2) << "an equal text keeps the caret";
    stored = "bye";
    view.update();
    EXPECT_EQ(view.toPlainText(), "bye");

    view.setPlainText("typed\nline");
    EXPECT_EQ(stored, "typed\nline") << "each edit writes the whole text";
    EXPECT_EQ(view.frameShape(), QFrame::NoFrame);
    EXPECT_EQ(view.font().pointSizeF(), 14);
}

TEST(FeedbackTextView, APasteOfDataWithoutAFormatPastesNothing) {
    std::string stored = "kept";
    FeedbackTextView view(Platform::Views::Binding<std::string>([&] { return stored; },
                                                                [&](std::string text) { stored = std::move(text); }));
    view.moveCursor(QTextCursor::End);
    // What the clipboard hands over when nobody owns it.
    QGuiApplication::clipboard()->setMimeData(new QMimeData);
    view.paste();
    EXPECT_EQ(view.toPlainText(), "kept");
    QGuiApplication::clipboard()->setText(" and pasted");
    view.paste();
    EXPECT_EQ(stored, "kept and pasted");
    QGuiApplication::clipboard()->clear();
}

} // namespace
} // namespace PulseSurvey
