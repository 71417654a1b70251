#pragma once

#include <PulseSurvey/SurveyCardContent.hpp>

#include <Platform/Publishers/Cancellable.hpp>

#include <QPainterPath>
#include <QWidget>

#include <array>
#include <memory>

class QAbstractButton;
class QLabel;

namespace PulseSurvey {

class FeedbackTextView;

/// The survey card, 432 points wide: the title, two seven-point rating scales, the free-text field and the submit
/// button, and after submitting the thank-you content, which asks to close 1.5 s after each appearance. Redrawn
/// from the model after each change; it keeps no state of its own.
class SurveyView final : public QWidget {
public:
    /// `scheduler` runs the automatic close on the main thread.
    SurveyView(std::shared_ptr<SurveySessionModel> model, SurveyStrings strings, double cardRadius,
               bool showsCloseButton, Platform::Publishers::AnyScheduler scheduler, QWidget* parent = nullptr);
    ~SurveyView() override;

    [[nodiscard]] const SurveyCardContent& content() const { return content_; }
    [[nodiscard]] const std::shared_ptr<SurveySessionModel>& model() const { return content_.model(); }
    /// The card's outline: its bounds rounded by `cardRadius`, the shape it is clipped to and bordered along.
    [[nodiscard]] QPainterPath cardShape() const;

    [[nodiscard]] QWidget& questionsContent() const { return *questions_; }
    [[nodiscard]] QWidget& thankYouContent() const { return *thanks_; }
    [[nodiscard]] QAbstractButton& closeButton() const;
    [[nodiscard]] QAbstractButton& submitButton() const;
    /// The opacity the submit button is drawn at.
    [[nodiscard]] double submitOpacity() const;
    [[nodiscard]] QAbstractButton& scaleButton(SurveyCardContent::Rating rating, std::int64_t point) const;
    /// Whether a scale point is drawn selected.
    [[nodiscard]] bool isScaleButtonSelected(SurveyCardContent::Rating rating, std::int64_t point) const;
    [[nodiscard]] FeedbackTextView& feedbackTextView() const { return *feedback_; }
    [[nodiscard]] QLabel& placeholder() const { return *placeholder_; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class ScaleButton;
    class SubmitButton;
    class CloseButton;

    QWidget* makeQuestions();
    QWidget* makeRatingBlock(SurveyCardContent::Rating rating);
    QWidget* makeFeedbackField();
    QWidget* makeThanks();
    /// After a change of the model, once the change has landed.
    void scheduleRefresh();
    void refresh();

    SurveyCardContent content_;
    QWidget* questions_ = nullptr;
    QWidget* thanks_ = nullptr;
    CloseButton* closeButton_ = nullptr;
    SubmitButton* submitButton_ = nullptr;
    std::array<std::array<ScaleButton*, 7>, 2> scaleButtons_{};
    FeedbackTextView* feedback_ = nullptr;
    QLabel* placeholder_ = nullptr;
    bool refreshPending_ = false;
    Platform::Publishers::AnyCancellable subscription_;
};

} // namespace PulseSurvey
