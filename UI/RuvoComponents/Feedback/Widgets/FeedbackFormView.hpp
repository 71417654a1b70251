#pragma once

#include <RuvoComponents/Feedback/FeedbackFormViewModel.hpp>
#include <RuvoComponents/Feedback/Widgets/SuggestionButtonStyle.hpp>

#include <Platform/Views/Widgets/AnimationDriver.hpp>

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QVariantAnimation;

namespace RuvoDesignKit {
class InputButton;
class QueryInput;
class SurfaceFrame;
} // namespace RuvoDesignKit

namespace RuvoComponents {

/// The feedback card: the title line, the chips in rows, the text row when the form has one, and the close button
/// at the top trailing corner; once submitted only the thank-you line, as wide as it needs up to 380 points. The
/// owner shows it while the form's `isShown` holds. Follows the model through observation tracking.
class FeedbackFormView final : public QWidget {
public:
    /// The width of the card's contents while editing, and the most the thank-you line takes.
    static constexpr int contentWidth = 380;

    /// One chip: its title in the medium button font on one line, running `onSelect` when clicked.
    class SuggestionView final : public QAbstractButton {
    public:
        SuggestionView(const std::string& title, std::function<void()> onSelect, QWidget* parent = nullptr);

        [[nodiscard]] const SuggestionButtonStyle& style() const { return style_; }
        [[nodiscard]] QSize sizeHint() const override;

    protected:
        bool event(QEvent* event) override;
        void paintEvent(QPaintEvent* event) override;

    private:
        SuggestionButtonStyle style_;
    };

    explicit FeedbackFormView(std::shared_ptr<FeedbackFormViewModel> viewModel, QWidget* parent = nullptr);
    ~FeedbackFormView() override;

    [[nodiscard]] FeedbackFormViewModel& viewModel() const { return *viewModel_; }
    [[nodiscard]] QLabel& titleLabel() const { return *title_; }
    /// The chips, in the form's order.
    [[nodiscard]] const std::vector<SuggestionView*>& suggestionViews() const { return chips_; }
    /// None without a text row.
    [[nodiscard]] RuvoDesignKit::QueryInput* queryInput() const { return input_; }
    [[nodiscard]] RuvoDesignKit::InputButton* sendButton() const { return send_; }
    [[nodiscard]] RuvoDesignKit::InputButton& closeButton() const { return *close_; }
    /// The width given to the title and the suggestions block.
    [[nodiscard]] int currentContentWidth() const;
    /// The opacity the contents are drawn with now (they fade around a change of the submitted state).
    [[nodiscard]] double contentOpacity() const { return contentOpacity_; }
    /// The ease-in-out move of the card's size after a change of the submitted state, while it runs.
    [[nodiscard]] QVariantAnimation* geometryAnimation() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void observe();
    void refresh();
    void relayout(bool animated);
    void fadeContents();
    void setContentOpacity(double opacity);

    std::shared_ptr<FeedbackFormViewModel> viewModel_;
    RuvoDesignKit::SurfaceFrame* card_ = nullptr;
    QWidget* content_ = nullptr;
    QWidget* stack_ = nullptr;
    QLabel* title_ = nullptr;
    QWidget* block_ = nullptr;
    std::vector<SuggestionView*> chips_;
    RuvoDesignKit::QueryInput* input_ = nullptr;
    RuvoDesignKit::InputButton* send_ = nullptr;
    RuvoDesignKit::InputButton* close_ = nullptr;
    struct Focus;
    std::unique_ptr<Focus> focus_;
    double contentOpacity_ = 1;
    bool shownSubmitted_ = false;
    std::string shownText_;
    Platform::Views::AnimationDriver driver_;
};

} // namespace RuvoComponents
