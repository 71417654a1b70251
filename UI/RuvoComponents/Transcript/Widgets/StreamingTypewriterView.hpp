#pragma once

#include <RuvoDesignKit/Markdown/MarkdownStyle.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownContentView.hpp>

#include <QWidget>

#include <memory>
#include <string>

namespace RuvoUIExtensions {
class StreamingTypewriter;
}

namespace RuvoDesignKit {
class MarkdownView;
}

namespace RuvoComponents {

/// The markdown text of a reply bubble: the typewriter's display while it is not empty, else the fallback text,
/// at natural height and rendered as a stream that is active while the typewriter is.
class StreamingTypewriterView final : public QWidget {
public:
    /// `showsStartFirst`: a long reply that is over when the view is made shows its first part while its whole is
    /// laid out.
    StreamingTypewriterView(std::shared_ptr<RuvoUIExtensions::StreamingTypewriter> typewriter, std::string fallbackText,
                            const RuvoDesignKit::MarkdownStyle& style, QWidget* parent = nullptr,
                            RuvoDesignKit::MarkdownContentViewDependencies dependencies = {},
                            bool showsStartFirst = true);

    void setFallbackText(std::string fallbackText);
    /// Keeps what it shows whatever the typewriter does next, and lays out nothing more: for a view kept on screen
    /// until its successor shows the text. Words the typewriter had not delivered are left to the successor: added
    /// here, they would be laid out as a block of their own, drawn narrow for a frame.
    void hold();
    [[nodiscard]] RuvoDesignKit::MarkdownView& markdownView() const { return *markdown_; }
    /// The markdown source shown now.
    [[nodiscard]] const std::string& shownText() const;

private:
    void observe();
    void refresh();

    std::shared_ptr<RuvoUIExtensions::StreamingTypewriter> typewriter_;
    std::string fallbackText_;
    RuvoDesignKit::MarkdownStyle style_;
    bool showsStartFirst_;
    RuvoDesignKit::MarkdownView* markdown_;
    bool isHeld_ = false;
};

} // namespace RuvoComponents
