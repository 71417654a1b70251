#pragma once

#include <QWidget>

#include <memory>

namespace RuvoDesignKit {
class FilePreviewPresenting;
class SummaryCard;
} // namespace RuvoDesignKit

namespace RuvoComponents {

class RuvoFileOutputMessageViewModel;

/// A file the assistant produced: the summary card of the model's files, at most 375 points wide, at the leading
/// edge. Made again when the list changes.
class RuvoFileOutputMessage final : public QWidget {
public:
    explicit RuvoFileOutputMessage(std::shared_ptr<RuvoFileOutputMessageViewModel> viewModel,
                                   std::shared_ptr<RuvoDesignKit::FilePreviewPresenting> presenter = nullptr,
                                   QWidget* parent = nullptr);

    [[nodiscard]] RuvoDesignKit::SummaryCard* card() const { return card_; }

    static constexpr int maxWidth = 375;

private:
    void rebuild();

    std::shared_ptr<RuvoFileOutputMessageViewModel> viewModel_;
    std::shared_ptr<RuvoDesignKit::FilePreviewPresenting> presenter_;
    QWidget* frame_;
    RuvoDesignKit::SummaryCard* card_ = nullptr;
};

} // namespace RuvoComponents
