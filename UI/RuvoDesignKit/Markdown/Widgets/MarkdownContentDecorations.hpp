#pragma once

#include <RuvoDesignKit/Markdown/MarkdownContentLayout.hpp>
#include <RuvoDesignKit/Markdown/MarkdownLayoutMetrics.hpp>
#include <RuvoDesignKit/Markdown/MarkdownTableScrolling.hpp>

#include <QWidget>

#include <memory>

namespace RuvoDesignKit {

/// What is drawn under the text: a card behind every table with its dividers, a panel behind every code block and
/// a bar beside every block quote, all from the layout's geometry, a table wider than the view at its sideways
/// scroll. Never takes a click.
class MarkdownContentDecorations final : public QWidget {
    Q_OBJECT

public:
    explicit MarkdownContentDecorations(QWidget* parent = nullptr);

    /// Draws `layout`'s geometry with the corner radius of `metrics`, its tables at the scroll of `tables` (none:
    /// none scrolls); no layout draws nothing.
    void setContent(std::shared_ptr<const MarkdownContentLayout> layout, const MarkdownLayoutMetrics& metrics,
                    std::shared_ptr<const MarkdownTableScrolling> tables = nullptr);
    [[nodiscard]] const std::shared_ptr<const MarkdownContentLayout>& layout() const noexcept { return layout_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<const MarkdownContentLayout> layout_;
    std::shared_ptr<const MarkdownTableScrolling> tables_;
    double cornerRadius_ = 0;
};

} // namespace RuvoDesignKit
