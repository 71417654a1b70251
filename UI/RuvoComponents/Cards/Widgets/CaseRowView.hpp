#pragma once

#include <RuvoComponents/Cards/CaseRowContent.hpp>
#include <RuvoComponents/Cards/ConfirmationCardViewModel.hpp>

#include <QAbstractButton>
#include <QFrame>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPainterPath;
class QRectF;
class QVariantAnimation;

namespace RuvoComponents {

class CardCheckboxButton;
class ElidedLabel;

/// A drawn 16-point tick box: an outlined rounded square when empty, filled white with a magenta tick or dash
/// otherwise. Disabled without `onToggle`.
class CaseCheckbox final : public QAbstractButton {
public:
    using Mark = RuvoDomain::ConfirmationCard::Mark;

    CaseCheckbox(Mark mark, const QString& title, std::function<void()> onToggle, QWidget* parent = nullptr);

    [[nodiscard]] Mark mark() const { return mark_; }
    [[nodiscard]] QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Mark mark_;
};

/// The selected and total counts of a group of copies side by side, the first on magenta.
class CopiesBadge final : public QWidget {
public:
    explicit CopiesBadge(RuvoDomain::ConfirmationCard::Row::Copies copies, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QSize partSize(const QString& text) const;

    QString selected_;
    QString total_;
};

/// A translucent disc under an arc of 0.7 of a turn that fades in along its length and turns once a second,
/// from its first showing on.
class CaseRowSpinner final : public QWidget {
public:
    explicit CaseRowSpinner(QWidget* parent = nullptr);

    [[nodiscard]] bool isTurning() const;
    /// Degrees the arc is turned now.
    [[nodiscard]] double angle() const;
    [[nodiscard]] QSize sizeHint() const override { return {20, 20}; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QVariantAnimation* turn_;
};

/// The tick of a finished row.
class CaseRowTick final : public QWidget {
public:
    explicit CaseRowTick(QWidget* parent = nullptr);

    /// The open path of the tick in `rect`, scaled by min(width, height) / 20.
    [[nodiscard]] static QPainterPath path(const QRectF& rect);
    [[nodiscard]] QSize sizeHint() const override { return {20, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// One row of a cleanup case: its tick box while the user decides, icon, title and size, and the step's status at
/// it. Each row is made anew for a new row value or status.
class CaseRowView final : public QWidget {
public:
    using Status = CaseRowStatus;

    CaseRowView(const ConfirmationCardViewModel::Row& row, Status status,
                const ConfirmationCardViewModel::CaseCard& caseCard, std::function<void()> onToggle,
                QWidget* parent = nullptr);
    ~CaseRowView() override;

    [[nodiscard]] const CaseRowContent& content() const { return content_; }
    [[nodiscard]] Status status() const { return status_; }
    /// The detail popover of a failed or stopped row is open.
    [[nodiscard]] bool showsInfo() const { return showsInfo_; }
    void setShowsInfo(bool shows);

    // The parts, none where the row shows none.
    [[nodiscard]] CaseCheckbox* checkbox() const { return checkbox_; }
    [[nodiscard]] QAbstractButton* infoButton() const { return infoButton_; }
    [[nodiscard]] QFrame* infoPopover() const { return popover_; }
    [[nodiscard]] ElidedLabel* titleLabel() const { return title_; }
    [[nodiscard]] QWidget* indicator() const { return indicator_; }
    [[nodiscard]] QWidget* iconView() const { return icon_; }

private:
    Status status_;
    CaseRowContent content_;
    bool showsInfo_ = false;
    CaseCheckbox* checkbox_ = nullptr;
    QAbstractButton* infoButton_ = nullptr;
    QPointer<QFrame> popover_;
    ElidedLabel* title_ = nullptr;
    QWidget* indicator_ = nullptr;
    QWidget* icon_ = nullptr;
};

} // namespace RuvoComponents
