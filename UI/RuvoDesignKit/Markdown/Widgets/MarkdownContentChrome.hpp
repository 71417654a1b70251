#pragma once

#include <RuvoDesignKit/Markdown/MarkdownContentLayout.hpp>
#include <RuvoDesignKit/Markdown/MarkdownStyle.hpp>

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QLabel;

namespace Platform::Pasteboard {
class Pasteboard;
}

namespace RuvoDesignKit {

class CopyButton;

/// The header strip at the top of a code block: its language, verbatim, and a button that copies its code.
/// Identified as "Ruvo.CodeBlock"; presses on it never reach the text below.
class MarkdownCodeBlockHeader final : public QWidget {
    Q_OBJECT

public:
    /// Copies to `pasteboard`, the general one when none.
    MarkdownCodeBlockHeader(const MarkdownCodeBlockGeometry& block, const MarkdownStyle& style,
                            Platform::Pasteboard::Pasteboard* pasteboard, QWidget* parent = nullptr);

    [[nodiscard]] QLabel& languageLabel() const noexcept { return *label_; }
    [[nodiscard]] CopyButton& copyButton() const noexcept { return *button_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    double cornerRadius_;
    QLabel* label_;
    CopyButton* button_;
};

/// What is drawn over the text: one header per code block of the layout, at the top of its block.
class MarkdownContentChrome final : public QWidget {
    Q_OBJECT

public:
    explicit MarkdownContentChrome(QWidget* parent = nullptr);

    /// Rebuilds the headers for `layout`'s code blocks; none removes them. Copies go to `pasteboard`, the general
    /// one when none.
    void setContent(const std::shared_ptr<const MarkdownContentLayout>& layout, const MarkdownStyle& style,
                    Platform::Pasteboard::Pasteboard* pasteboard = nullptr);
    [[nodiscard]] const std::vector<MarkdownCodeBlockHeader*>& headers() const noexcept { return headers_; }

private:
    std::vector<MarkdownCodeBlockHeader*> headers_;
};

} // namespace RuvoDesignKit
