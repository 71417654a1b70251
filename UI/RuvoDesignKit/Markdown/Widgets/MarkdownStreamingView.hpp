#pragma once

#include <RuvoDesignKit/Markdown/MarkdownSelection.hpp>
#include <RuvoDesignKit/Markdown/MarkdownStreamingState.hpp>
#include <RuvoDesignKit/Markdown/MarkdownStyle.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownContentView.hpp>

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace RuvoDesignKit {

/// A reply that is still arriving: a column of settled segments, each laid out once, and a live tail laid out on
/// every update, each block taking room once a layout of it is drawn. When the stream ends the whole reply is laid out
/// once beside them, out of sight, and replaces them as soon as it is on screen. Only that complete render reports
/// selections. Main thread only.
class MarkdownStreamingView final : public QWidget {
public:
    using SelectionCallback = std::function<void(const std::optional<MarkdownSelection>&)>;

    /// A reply made when its stream is already over starts folded in and, with `showsStartFirst`, shows a long
    /// text's first part while its whole is laid out; one that streams here never does.
    MarkdownStreamingView(std::string content, MarkdownStyle style, bool isActive, SelectionCallback onSelection,
                          QWidget* parent = nullptr, MarkdownContentViewDependencies dependencies = {},
                          bool showsStartFirst = true);

    /// An update with the reply as received so far.
    void setValue(std::string content, MarkdownStyle style, bool isActive, SelectionCallback onSelection);

    [[nodiscard]] bool isFoldedIn() const noexcept { return state_.isFoldedIn(); }
    /// What is on screen is of the reply as last given: its blocks while they show, else its laid out complete render.
    [[nodiscard]] bool showsCurrentText() const;
    /// Something of the reply is on screen: a layout in some block, if one of an earlier text (a long live tail's
    /// layout lags behind the stream), or the complete render's.
    [[nodiscard]] bool showsText() const;
    /// Keeps what is on screen as it is and lays out nothing more: for a view kept until another replaces it.
    void hold();
    /// Called, outside the update that tells it, each time the complete render comes on screen laid out. The view
    /// may be destroyed inside.
    void setOnShown(std::function<void()> onShown) { onShown_ = std::move(onShown); }
    [[nodiscard]] const MarkdownStreamingState& state() const noexcept { return state_; }
    /// The settled segments' views, in order; empty while folded in.
    [[nodiscard]] std::vector<MarkdownContentView*> segmentViews() const;
    [[nodiscard]] MarkdownContentView* tailView() const noexcept { return tail_.view; }
    [[nodiscard]] MarkdownContentView* completeRender() const noexcept { return complete_; }
    /// The gap above each shown block: the segments, then the tail.
    [[nodiscard]] std::vector<double> gaps() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Block {
        MarkdownContentView* view = nullptr;
        double gap = 0;
    };

    /// The view's host draws a layout, of its text or an earlier one. A block that draws none yet (a long one on
    /// the layout thread) takes no room: at its estimated height it would be an empty stretch, and a capped bubble
    /// that follows the stream's end would show nothing but the tail below it.
    [[nodiscard]] static bool draws(const MarkdownContentView& view);
    void update();
    /// The complete render's part of an update, and the arrangement after it.
    void updateCompleteRender(const MarkdownStreamingPlan& plan);
    void setBlock(Block& block, MarkdownContentViewConfiguration configuration, double gap);
    void arrange();
    /// The complete render came on screen laid out: it replaces the blocks and the owner is told.
    void completeRenderShown();
    void foldIn();

    std::string content_;
    MarkdownStyle style_;
    bool isActive_;
    SelectionCallback onSelection_;
    std::function<void()> onShown_;
    MarkdownContentViewDependencies dependencies_;
    MarkdownStreamingState state_;
    bool showsStartFirst_;
    std::vector<Block> segments_;
    Block tail_;
    MarkdownContentView* complete_ = nullptr;
};

} // namespace RuvoDesignKit
