#pragma once

#include <Platform/Views/Binding.hpp>

#include <QPlainTextEdit>

#include <memory>
#include <string>

namespace NoticeBoardUI {

/// A plain-text editor for JSON in DejaVu Sans Mono at the standard size, with undo, lines wrapped at the visible
/// width and margins of 4 points across and 6 down, framed by a 1-point line of the secondary colour at 30 %. The
/// text flows both ways through the binding: every edit writes the whole text at once, as typed (no-break spaces and
/// line separators kept), and `update` replaces the text only when the binding holds another one, so typing keeps
/// the caret where it is.
class CodeTextEditor final : public QPlainTextEdit {
public:
    /// Writes the editor's text into the binding; the editor's delegate.
    class Coordinator {
    public:
        explicit Coordinator(Platform::Views::Binding<std::string> text) : text_(std::move(text)) {}
        void textDidChange(const QPlainTextEdit& editor);
        [[nodiscard]] const Platform::Views::Binding<std::string>& text() const { return text_; }

    private:
        Platform::Views::Binding<std::string> text_;
    };

    explicit CodeTextEditor(Platform::Views::Binding<std::string> text, QWidget* parent = nullptr);

    /// Shows the binding's text when it differs from the editor's.
    void updateFromBinding();

protected:
    void changeEvent(QEvent* event) override;
    /// Data without a format (a clipboard or selection nobody owns) pastes nothing.
    void insertFromMimeData(const QMimeData* source) override;

private:
    void applyFrame();

    std::unique_ptr<Coordinator> coordinator_;
    bool updating_ = false;
};

} // namespace NoticeBoardUI
