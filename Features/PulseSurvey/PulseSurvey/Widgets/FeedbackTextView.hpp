#pragma once

#include <Platform/Views/Binding.hpp>

#include <QObject>
#include <QPlainTextEdit>

#include <memory>
#include <string>

namespace PulseSurvey {

/// The survey's free-text field: plain text in white, 14 points, with no frame or background, the text 13 points
/// in and 8 down (inset 8 plus line padding 5). Every edit writes the whole text into `text`; `update` brings the
/// binding's value back, so a cap applied there shows in the field.
class FeedbackTextView final : public QPlainTextEdit {
public:
    /// The text view's delegate: writes the whole text into the binding after each edit.
    class Coordinator final : public QObject {
    public:
        explicit Coordinator(Platform::Views::Binding<std::string> text, QObject* parent = nullptr);

        /// The text of `view` changed.
        void textDidChange(const QPlainTextEdit& view) const;
        [[nodiscard]] const Platform::Views::Binding<std::string>& text() const { return text_; }

    private:
        Platform::Views::Binding<std::string> text_;
    };

    explicit FeedbackTextView(Platform::Views::Binding<std::string> text, QWidget* parent = nullptr);

    /// Replaces the text with the binding's value when the two differ; an equal text is left alone, so the caret
    /// and selection survive updates caused by typing.
    void update();
    [[nodiscard]] const Coordinator& coordinator() const { return *coordinator_; }

protected:
    /// Data without a format (a clipboard or selection nobody owns) pastes nothing.
    void insertFromMimeData(const QMimeData* source) override;

private:
    Coordinator* coordinator_;
};

} // namespace PulseSurvey
