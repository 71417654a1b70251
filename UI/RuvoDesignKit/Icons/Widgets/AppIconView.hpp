#pragma once

#include <Platform/Views/Size.hpp>

#include <QImage>
#include <QWidget>

#include <optional>
#include <string>

namespace RuvoDesignKit {

class NSImageViewRepresentable;

/// The icon of an installed application by its identifier, or `fallbackImage` while (or when) none is found. It
/// starts with the cached icon; when it shows without one it looks the icon up through the environment's
/// `applicationIconLookup`. A new identifier while an icon is shown keeps that icon.
class AppIconView final : public QWidget {
public:
    AppIconView(std::string bundleIdentifier, std::optional<QImage> fallbackImage,
                std::optional<Platform::Views::Size> size, bool allowUserInteraction, QWidget* parent = nullptr);

    [[nodiscard]] const std::optional<QImage>& image() const { return image_; }
    [[nodiscard]] const std::string& bundleIdentifier() const { return bundleIdentifier_; }
    /// The picture drawn now: the found icon, else the fallback.
    [[nodiscard]] NSImageViewRepresentable* imageView() const { return imageView_; }
    void setBundleIdentifier(std::string bundleIdentifier);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void lookUp();
    void refresh();

    std::string bundleIdentifier_;
    std::optional<QImage> fallbackImage_;
    std::optional<QImage> image_;
    NSImageViewRepresentable* imageView_;
};

/// The icon of an application, else the maker's store client's ("com.quorvi.DesktopClient"), else nothing; both
/// looked up as `AppIconView` does whenever the view shows without them.
class QuorviVendorAppIconView final : public QWidget {
public:
    static constexpr const char* quorviBundleId = "com.quorvi.DesktopClient";

    QuorviVendorAppIconView(std::string bundleIdentifier, std::optional<Platform::Views::Size> size,
                            QWidget* parent = nullptr);

    [[nodiscard]] const std::optional<QImage>& image() const { return image_; }
    [[nodiscard]] const std::optional<QImage>& quorviImage() const { return quorviImage_; }
    [[nodiscard]] NSImageViewRepresentable* imageView() const { return imageView_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    std::string bundleIdentifier_;
    std::optional<QImage> image_;
    std::optional<QImage> quorviImage_;
    NSImageViewRepresentable* imageView_;
};

} // namespace RuvoDesignKit
