#pragma once

#include <RuvoModule/Input/RuvoInputFooterState.hpp>

#include <QPointer>
#include <QWidget>

#include <map>

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace RuvoModule {

/// The slot under the chat input: the tips, or the disclaimer laid over them, cross-faded when the chat view
/// switches between them. The side not shown takes no clicks and is absent from assistive tools; with reduce motion
/// every change is immediate and the tips never move.
class RuvoInputFooter final : public QWidget {
public:
    RuvoInputFooter(bool showsDisclaimer, QWidget* tips, QWidget* disclaimer, QWidget* parent = nullptr);

    void setShowsDisclaimer(bool showsDisclaimer);

    [[nodiscard]] const RuvoInputFooterState& state() const { return state_; }
    [[nodiscard]] QWidget* tips() const { return tips_; }
    [[nodiscard]] QWidget* disclaimer() const { return disclaimer_; }
    /// The values drawn now, on their way to the state's.
    [[nodiscard]] double drawnTipsOpacity() const;
    [[nodiscard]] double drawnTipsOffset() const { return drawnOffset_; }
    [[nodiscard]] double drawnDisclaimerOpacity() const;
    /// The running change of a value, if any (tests step it).
    [[nodiscard]] QVariantAnimation* running(RuvoInputFooterState::Value value) const;

    [[nodiscard]] QSize sizeHint() const override;
    /// As high as the taller side at the width: the disclaimer wraps to more lines in a narrow window.
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void run(const RuvoInputFooterState::Change& change);
    void draw(RuvoInputFooterState::Value value, double drawn);
    void placeTips();
    void applyInteraction();
    [[nodiscard]] bool reduceMotion() const;

    RuvoInputFooterState state_;
    QWidget* tips_;
    QWidget* disclaimer_;
    QGraphicsOpacityEffect* tipsOpacity_;
    QGraphicsOpacityEffect* disclaimerOpacity_;
    double drawnOffset_;
    std::map<RuvoInputFooterState::Value, QPointer<QVariantAnimation>> running_;
};

} // namespace RuvoModule
