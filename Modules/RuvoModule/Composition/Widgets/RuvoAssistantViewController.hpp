#pragma once

#include <RuvoApplication/Agreements/PlatformAccess.hpp>

#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace RuvoModule {

/// The root of the assistant's screen: the agreements screen until the agreements are accepted, then the chat,
/// following every later change of the access state in both directions, and starting a refresh each time it
/// appears. Both screens are its children for its whole life, so each keeps its state while the other shows. Main
/// thread only.
class RuvoAssistantViewController final : public QWidget {
public:
    /// Read under change tracking.
    using Access = std::function<RuvoApplication::PlatformAccess()>;
    /// Starts a refresh of the agreements controller without waiting for it.
    using Refresh = std::function<void()>;

    /// Takes over both screens.
    RuvoAssistantViewController(Access access, Refresh refresh, QWidget* chat, QWidget* agreements,
                                QWidget* parent = nullptr);

    [[nodiscard]] QWidget* chat() const { return chat_; }
    [[nodiscard]] QWidget* agreements() const { return agreements_; }
    /// The screen showing now.
    [[nodiscard]] QWidget* shownChild() const { return shown_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void embed(QWidget* child);

    Access access_;
    Refresh refresh_;
    QWidget* chat_;
    QWidget* agreements_;
    QWidget* shown_ = nullptr;
    QVBoxLayout* layout_;
    /// Where the focus was in each screen as the other took its place.
    QPointer<QWidget> chatFocus_;
    QPointer<QWidget> agreementsFocus_;
};

} // namespace RuvoModule
