#pragma once

#include <Platform/Views/Size.hpp>

#include <QPixmap>
#include <QWidget>

#include <optional>
#include <string>

class QHBoxLayout;

namespace RuvoDesignKit {

class MiddleTruncatedLabel;
class NSImageViewRepresentable;

/// The icon label of an attachment chip: the icon (the generic data icon when none) fitted into `size` (44 × 44
/// when none) and, when `title` is not empty, the title beside it, 2 points apart (0 without a title), in the
/// caption face and secondary colour, at most two lines cut in the middle; 5 points of inset on the trailing edge.
class AttachmentView final : public QWidget {
public:
    AttachmentView(std::optional<QPixmap> icon, std::string title, std::optional<Platform::Views::Size> size,
                   QWidget* parent = nullptr);

    [[nodiscard]] NSImageViewRepresentable* iconView() const { return iconView_; }
    /// None without a title.
    [[nodiscard]] MiddleTruncatedLabel* titleLabel() const { return titleLabel_; }
    [[nodiscard]] int spacing() const;

private:
    QHBoxLayout* layout_;
    NSImageViewRepresentable* iconView_;
    MiddleTruncatedLabel* titleLabel_ = nullptr;
};

} // namespace RuvoDesignKit
