#pragma once

#include <RuvoComponents/ToolProgress/ToolCallHeader.hpp>
#include <RuvoComponents/ToolProgress/ToolCallProgressMetrics.hpp>

#include <Platform/Views/ColorScheme.hpp>

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QVariantAnimation;

namespace RuvoComponents {

class ToolCallProgressViewModel;

/// A small spinner: a painted arc turning once a second.
class ActivitySpinner final : public QWidget {
public:
    ActivitySpinner(double side, QColor color, QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double side_;
    QColor color_;
    QVariantAnimation* turn_;
};

/// A row's status: a spinner while running, else the check or slash symbol.
class ToolCallStatusIcon final : public QWidget {
public:
    ToolCallStatusIcon(ToolCallRow::Status status, QColor spinnerColor, double side = 16, QWidget* parent = nullptr);
    [[nodiscard]] ToolCallRow::Status status() const { return status_; }
    /// The cancelled symbol's colour: the grey of the scheme where it reads on the ground, else a text colour.
    [[nodiscard]] QColor cancelledColor() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ToolCallRow::Status status_;
    double side_;
};

/// A verb, drawn at 0.72 of the foreground, and a title: one text without a gap, two texts `verbGap` apart with one,
/// where the verb keeps its size and the title alone is cut short. On one line, truncated at the end.
///
/// Its fades paint at the `opacity` property rather than through a graphics effect: the phrase sits inside
/// transcript rows that fade with effects of their own, and Qt cannot paint one effect inside another (the inner
/// one begins a second painter on the same device and corrupts memory).
class ToolCallPhrase final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity)

public:
    ToolCallPhrase(std::optional<std::string> verb, std::string title, std::optional<double> verbGap, QFont font,
                   QColor color, QWidget* parent = nullptr);

    /// Whether verb and title are drawn as two texts.
    [[nodiscard]] bool isSplit() const { return verb_ && verbGap_; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] double opacity() const { return opacity_; }
    void setOpacity(double opacity);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QString> verb_;
    QString title_;
    std::optional<double> verbGap_;
    QColor color_;
    double opacity_ = 1;
};

/// A picture of the phrase that was shown, fading out over the new one at its `opacity`, painted without an
/// effect for the same reason.
class FadingPicture final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity)

public:
    explicit FadingPicture(QPixmap picture, QWidget* parent = nullptr);
    [[nodiscard]] const QPixmap& picture() const { return picture_; }
    [[nodiscard]] double opacity() const { return opacity_; }
    void setOpacity(double opacity);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
    double opacity_ = 1;
};

/// The header line: spinner while work goes on, the shown phrase and the chevron; a tap toggles the group. Speaks
/// the newest phrase at once.
class ToolCallProgressSummaryRow final : public QWidget {
public:
    ToolCallProgressSummaryRow(const ToolCallHeader::Phrase& header, const ToolCallHeader::Phrase& spokenHeader,
                               bool isTurnFinished, bool spins, bool isExpanded, const ToolCallProgressMetrics& metrics,
                               Platform::Views::ColorScheme scheme, std::function<void()> onToggle,
                               QWidget* parent = nullptr);

    [[nodiscard]] ActivitySpinner* spinner() const { return spinner_; }
    [[nodiscard]] ToolCallPhrase* phrase() const { return phrase_; }
    [[nodiscard]] QWidget* chevron() const { return chevron_; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> onToggle_;
    ActivitySpinner* spinner_ = nullptr;
    ToolCallPhrase* phrase_ = nullptr;
    QWidget* chevron_ = nullptr;
};

/// One line of the open group: status, phrase and, with a failure text, a chevron and the text when open.
class ToolCallProgressRow final : public QWidget {
public:
    ToolCallProgressRow(const ToolCallRow& row, bool isFailureExpanded, Platform::Views::ColorScheme scheme,
                        std::function<void()> onToggle, QWidget* parent = nullptr);

    [[nodiscard]] QWidget* chevron() const { return chevron_; }
    [[nodiscard]] QLabel* failureText() const { return failure_; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool hasFailure_;
    std::function<void()> onToggle_;
    QWidget* chevron_ = nullptr;
    QLabel* failure_ = nullptr;
};

/// The tool-call progress card of a turn in the window's form: the header line and, while open, the rows.
class ToolCallProgressView final : public QWidget {
public:
    explicit ToolCallProgressView(std::shared_ptr<ToolCallProgressViewModel> viewModel, QWidget* parent = nullptr);
    ~ToolCallProgressView() override;

    [[nodiscard]] ToolCallProgressSummaryRow* summaryRow() const { return summary_; }
    /// None while collapsed.
    [[nodiscard]] QWidget* rowsBlock() const { return rowsBlock_; }
    /// The surface the content sits on.
    [[nodiscard]] QWidget* card() const { return card_; }

protected:
    bool event(QEvent* event) override;

private:
    void refresh();
    void rebuild();
    /// Fades the new phrase in and the old one, a picture of it, out.
    void animatePhraseChange(const QPixmap& leaving);

    std::shared_ptr<ToolCallProgressViewModel> viewModel_;
    std::optional<ToolCallHeader::Phrase> lastShown_;
    QWidget* card_ = nullptr;
    QWidget* content_ = nullptr;
    ToolCallProgressSummaryRow* summary_ = nullptr;
    QWidget* rowsBlock_ = nullptr;
    bool isRebuilding_ = false;
};

} // namespace RuvoComponents
