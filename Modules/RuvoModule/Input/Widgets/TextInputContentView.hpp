#pragma once

#include <RuvoModule/Input/DynamicInputViewModel.hpp>

#include <RuvoDesignKit/Input/QueryInputStyle.hpp>

#include <Platform/Views/Size.hpp>
#include <Platform/Views/Widgets/AnimationDriver.hpp>

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

namespace RuvoDesignKit {
class InputBorderGlow;
class QueryInput;
} // namespace RuvoDesignKit

namespace RuvoModule {

/// The chat's input bar: a rounded panel with the query field and, at its trailing edge, the one action button of
/// the session (microphone, listening, send or stop), cross-faded in a 24-point slot. The border glow plays over
/// the panel while the chat is idle and reduce motion is off. Forwards every event to the session; shown, it asks
/// the field for focus and plays the glow; destroyed, it stops dictation.
class TextInputContentView final : public QWidget {
public:
    static constexpr int maxWidth = 728;
    static constexpr int minHeight = 48;
    static constexpr int maxHeight = 380;
    static constexpr int slotSide = 24;
    static constexpr double cornerRadius = 16;
    /// The field's input identifier.
    static constexpr const char* inputID = "ruvo-lite-input";
    /// Shown after the prompt while a suggestion is offered.
    static constexpr const char* suggestionKeyHint = "\u2192";

    explicit TextInputContentView(std::shared_ptr<DynamicInputViewModel> viewModel, QWidget* parent = nullptr);
    ~TextInputContentView() override;

    /// The 14-point system face, the prompt in white at 0.6, the accent caret and no prompt inset; made once.
    [[nodiscard]] static const RuvoDesignKit::QueryInputStyle& inputStyle();

    [[nodiscard]] const std::shared_ptr<DynamicInputViewModel>& viewModel() const { return viewModel_; }
    [[nodiscard]] RuvoDesignKit::QueryInput* field() const { return field_; }
    /// The button shown in the slot now, and which it is.
    [[nodiscard]] QWidget* actionButtonView() const { return button_; }
    [[nodiscard]] std::optional<DynamicInputViewModel::ActionButton> shownActionButton() const { return shown_; }
    [[nodiscard]] QWidget* actionSlot() const { return slot_; }
    /// The replaced button, fading out over the slot, and its opacity now; none once it is gone.
    [[nodiscard]] QWidget* outgoingButton() const { return outgoing_; }
    [[nodiscard]] double outgoingButtonOpacity() const;
    /// The glow that went, fading out over the panel; none once it is gone.
    [[nodiscard]] QWidget* fadingGlow() const { return fadingGlow_; }
    /// None while reduce motion is on or the chat is busy.
    [[nodiscard]] RuvoDesignKit::InputBorderGlow* borderGlow() const;
    [[nodiscard]] Platform::Views::Size fieldSize() const { return fieldSize_; }
    [[nodiscard]] Platform::Views::AnimationDriver& animations() { return animations_; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct FieldShape {
        std::string prompt;
        std::optional<std::string> keyHint;
        std::optional<std::string> hint;
        friend bool operator==(const FieldShape&, const FieldShape&) = default;
    };

    [[nodiscard]] FieldShape currentFieldShape() const;
    void observe();
    /// Keeps the editor on the session's text from the moment the session replaces it.
    void followTextReplacements();
    void refresh();
    void rebuildField(const FieldShape& shape);
    void showButton(DynamicInputViewModel::ActionButton button);
    void updateGlow();
    /// Draws `look` over `over`, fading from 1 to 0 with `animation`, then drops it.
    QWidget* fadeOut(QPixmap look, QWidget& over, const QString& name, const Platform::Views::Animation& animation);

    std::shared_ptr<DynamicInputViewModel> viewModel_;
    QWidget* row_;
    QWidget* slot_;
    RuvoDesignKit::QueryInput* field_ = nullptr;
    std::optional<FieldShape> fieldShape_;
    QWidget* button_ = nullptr;
    std::optional<DynamicInputViewModel::ActionButton> shown_;
    QPointer<QWidget> outgoing_;
    QPointer<QWidget> fadingGlow_;
    int fades_ = 0;
    int glowFades_ = 0;
    QPointer<RuvoDesignKit::InputBorderGlow> glow_;
    Platform::Views::Size fieldSize_;
    bool hasAppeared_ = false;
    Platform::Views::AnimationDriver animations_;
};

} // namespace RuvoModule
