#pragma once

#include <RuvoDesignKit/Markdown/MarkdownLoadingPlaceholderModel.hpp>
#include <RuvoDesignKit/Markdown/MarkdownStyle.hpp>

#include <QWidget>

namespace RuvoDesignKit {

/// Grey capsules where a long text will appear, as many lines as fit the widget's height.
class MarkdownLoadingPlaceholder final : public QWidget {
    Q_OBJECT

public:
    explicit MarkdownLoadingPlaceholder(const MarkdownStyle& style, QWidget* parent = nullptr);

    [[nodiscard]] const MarkdownLoadingPlaceholderModel& model() const noexcept { return model_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MarkdownLoadingPlaceholderModel model_;
};

} // namespace RuvoDesignKit
