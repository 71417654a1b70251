#pragma once

#include <RuvoDesignKit/Buttons/ButtonRole.hpp>

#include <QImage>
#include <QWidget>

#include <optional>
#include <string>

class QLabel;

namespace RuvoDesignKit {

class AppIconView;

/// A row of an icon in a square frame of `iconSize`, an optional title and caller-given trailing content, 10 points
/// apart. The title is in the role's text colour, blended, in `Typography.body4` with 18 points of line spacing and 9
/// of vertical padding; it wraps and grows in height, aligned to the leading edge.
class AppIconActionableView final : public QWidget {
public:
    /// The icon of the application `bundleIdentifier` (no fallback, no clicks on it).
    AppIconActionableView(const std::string& bundleIdentifier, std::optional<std::string> title, double iconSize,
                          QWidget* actionableContent, UIRole role, QWidget* parent = nullptr);
    /// A given image as the icon.
    AppIconActionableView(const QImage& icon, std::optional<std::string> title, double iconSize,
                          QWidget* actionableContent, UIRole role, QWidget* parent = nullptr);

    [[nodiscard]] QWidget* icon() const { return icon_; }
    /// None without a title.
    [[nodiscard]] QLabel* titleLabel() const { return title_; }
    [[nodiscard]] QWidget* actionableContent() const { return content_; }

private:
    void build(QWidget* icon, std::optional<std::string> title, double iconSize, QWidget* actionableContent,
               UIRole role);

    QWidget* icon_ = nullptr;
    QLabel* title_ = nullptr;
    QWidget* content_ = nullptr;
};

} // namespace RuvoDesignKit
