#pragma once

#include <RuvoComponents/FolderCard/RingCharts.hpp>

#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

namespace RuvoComponents {

/// What the three rings share: a 104-point disc, 12.5-point strokes trimmed clockwise from 12 o'clock, each casting
/// a glow of its own colour that may spill past the frame, and the centre label. One accessibility element.
class RingChartView : public QWidget {
public:
    static constexpr double side = 104;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

    [[nodiscard]] const QString& number() const { return number_; }
    [[nodiscard]] const QString& unit() const { return unit_; }
    /// The unit stands under the number: side by side they would be wider than 60 points.
    [[nodiscard]] bool isLabelStacked() const;
    /// The strokes as drawn, the track not included.
    [[nodiscard]] const std::vector<RingStroke>& strokes() const { return strokes_; }

    /// The two faces of the centre label, made once.
    [[nodiscard]] static const QFont& numberFont();
    [[nodiscard]] static const QFont& unitFont();

protected:
    RingChartView(const std::string& number, const std::string& unit, std::vector<RingStroke> strokes, bool hasTrack,
                  const QString& accessibilityLabel, const QString& identifier, QWidget* parent);

    void paintEvent(QPaintEvent* event) override;

private:
    QString number_;
    QString unit_;
    std::vector<RingStroke> strokes_;
    bool hasTrack_;
};

/// A folder's size and its split by file type.
class FolderSizeRingView final : public RingChartView {
public:
    FolderSizeRingView(const std::string& number, const std::string& unit,
                       const std::optional<std::vector<RuvoDomain::FolderCard::Folder::TypeShare>>& shares,
                       QWidget* parent = nullptr);
    [[nodiscard]] const std::vector<FolderSizeRing::Arc>& arcs() const { return arcs_; }

private:
    FolderSizeRingView(const std::string& number, const std::string& unit, std::vector<FolderSizeRing::Arc> arcs,
                       QWidget* parent);
    std::vector<FolderSizeRing::Arc> arcs_;
};

/// The disk's used space and its split by category; the free space stays empty.
class MacDiskRingView final : public RingChartView {
public:
    MacDiskRingView(const std::string& number, const std::string& unit,
                    const std::vector<FolderCardViewModel::Arc>& arcs, QWidget* parent = nullptr);
    [[nodiscard]] const std::vector<MacDiskRing::Segment>& segments() const { return segments_; }

private:
    MacDiskRingView(const std::string& number, const std::string& unit, std::vector<MacDiskRing::Segment> segments,
                    QWidget* parent);
    std::vector<MacDiskRing::Segment> segments_;
};

/// The home folder's size and its share of the disk over a faint track.
class HomeShareRingView final : public RingChartView {
public:
    HomeShareRingView(const std::string& number, const std::string& unit, std::optional<double> share,
                      QWidget* parent = nullptr);
};

} // namespace RuvoComponents
