#pragma once

#include <RuvoModule/ChatScreen/Widgets/DynamicSceneStrategyBuilder.hpp>

#include <RuvoApplication/Chat/ChatApplicationServiceType.hpp>

#include <Platform/Concurrency/Duration.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QGraphicsOpacityEffect;
class QLabel;

namespace Platform::Concurrency {
class Clock;
}

namespace Platform::Views {
class AnimationDriver;
}

namespace RuvoApplication {
class AssistantStore;
}

namespace RuvoComponents {
class ChatView;
}

namespace RuvoModule {

class ChatInputSessionRegistry;
class CleanupCaseTipsViewModel;
class DynamicInputViewModel;
class PickedCleanupCasesStore;
class RuvoChatAvailability;
class RuvoChatIntroView;
class RuvoHeaderViewModel;
class RuvoInputFooter;
class RuvoPoweredByHeader;
class RuvoSuggestionChips;
class TextInputContentView;

/// The assistant's chat screen: the header over the scene's content and, while a chat is active, the input bar
/// with its footer of suggestion tips or disclaimer. The top of the transcript fades in under the header, and the
/// intro greets an empty chat. Keeps the reply-feedback switch fresh while shown (on show, whenever the
/// application becomes active, and every minute) and hands it to the transcript through the environment. Escape
/// on a control of the transcript that does not take the key itself brings the focus back to the composer. Main
/// thread only.
class RuvoChatView final : public QWidget {
public:
    using ChatID = RuvoApplication::ChatID;

    /// How high the top fade is: the first `fadeClear` points, the header's whole height, hide the content, so that
    /// nothing of it is drawn under the header's texts; the rest fade it in.
    static constexpr int fadeHeight = 104;
    static constexpr int fadeClear = 64;
    static constexpr int inputPadding = 40;
    static constexpr int inputSpacing = 12;
    static constexpr int inputMaxWidth = 728;
    static constexpr double introFadeSeconds = 0.2;
    static constexpr Platform::Concurrency::Duration availabilityInterval =
        Platform::Concurrency::Duration::seconds(std::int64_t{60});

    /// Makes the screen's own states over the four parts and starts the header's observation. `clock` paces the
    /// minute refresh and the input sessions (the continuous clock when none).
    RuvoChatView(std::shared_ptr<RuvoApplication::AssistantStore> store,
                 std::shared_ptr<ChatViewModelFactory> chatViewModelFactory,
                 std::shared_ptr<PickedCleanupCasesStore> pickedCases,
                 std::shared_ptr<RuvoChatAvailability> availability,
                 std::shared_ptr<const Platform::Concurrency::Clock> clock = nullptr, QWidget* parent = nullptr);
    ~RuvoChatView() override;

    /// The chat the screen shows; none while the scene is empty.
    [[nodiscard]] const std::optional<ChatID>& activeChat() const { return activeChat_; }
    /// No chat, or the active chat's transcript is empty.
    [[nodiscard]] bool isChatEmpty() const;

    [[nodiscard]] const std::shared_ptr<DynamicSceneCoordinator>& coordinator() const { return coordinator_; }
    [[nodiscard]] const std::shared_ptr<RuvoHeaderViewModel>& headerViewModel() const { return headerViewModel_; }
    [[nodiscard]] CleanupCaseTipsViewModel& tips() const { return *tips_; }
    [[nodiscard]] ChatInputSessionRegistry& registry() const { return *registry_; }

    [[nodiscard]] RuvoPoweredByHeader* header() const { return header_; }
    /// The window colour laid over the transcript's top while a chat is shown; none otherwise.
    [[nodiscard]] QWidget* topFade() const { return fade_; }
    /// How much of the transcript the top fade covers `y` points below the screen's top: wholly down to `fadeClear`,
    /// then less and less down to `fadeHeight`, whatever the screen's height.
    [[nodiscard]] static double topCover(double y);
    /// The scene's content shown now.
    [[nodiscard]] QWidget* content() const { return content_; }
    /// The intro over an empty chat and its opacity now; none while there is no active chat.
    [[nodiscard]] RuvoChatIntroView* intro() const { return intro_; }
    [[nodiscard]] double introOpacity() const;
    /// The input bar, the footer and its two sides; none while there is no active chat.
    [[nodiscard]] TextInputContentView* input() const { return input_; }
    [[nodiscard]] RuvoInputFooter* footer() const { return footer_; }
    [[nodiscard]] RuvoSuggestionChips* chips() const { return chips_; }
    [[nodiscard]] QLabel* disclaimer() const { return disclaimer_; }
    [[nodiscard]] Platform::Views::AnimationDriver& animations() const { return *animations_; }

    /// High enough for the header and the input area; the transcript takes the rest, whatever is left.
    [[nodiscard]] QSize minimumSizeHint() const override;

    /// The screen's focus stops in the order Tab visits them: the header, the transcript's rows from the top (each
    /// row's controls in reading order), then the composer with its own controls and the tips under it.
    [[nodiscard]] std::vector<QWidget*> tabStops() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class Stage;

    void followScene();
    /// Lets every per-chat object of the deleted `chats` go; one still shown goes once another chat is.
    void forgetChats(const std::vector<ChatID>& chats);
    void rebuild();
    void buildInputArea(const ChatID& chat);
    void followChat();
    void followSession(const std::shared_ptr<DynamicInputViewModel>& session);
    void followTips();
    void applyEmptiness(bool animated);
    void layOutStage();
    void fitInputArea();
    void startRefreshing();
    void stopRefreshing();
    void followFocus();
    /// The four parts of the screen, in the order Tab visits their stops.
    enum class Part { header, rows, beside, input };
    [[nodiscard]] std::vector<QWidget*> partStops(Part part) const;
    /// The stop Tab moves the focus to from the focus (backwards: Shift+Tab) when both are the screen's; none when the
    /// focus is on none of its stops or leaves them.
    [[nodiscard]] QWidget* stopBeside(bool next) const;
    void orderFocusChain();
    void orderFocusChainLater();
    /// The transcript in the scene's content; none while no chat is shown.
    [[nodiscard]] RuvoComponents::ChatView* transcript() const;

    std::shared_ptr<RuvoApplication::AssistantStore> store_;
    std::shared_ptr<DynamicSceneCoordinator> coordinator_;
    std::unique_ptr<ChatInputSessionRegistry> registry_;
    std::shared_ptr<RuvoHeaderViewModel> headerViewModel_;
    std::unique_ptr<CleanupCaseTipsViewModel> tips_;
    std::shared_ptr<RuvoChatAvailability> availability_;
    std::shared_ptr<ChatViewModelFactory> chatViewModelFactory_;
    std::shared_ptr<const Platform::Concurrency::Clock> clock_;

    std::optional<ChatID> activeChat_;
    /// Deleted chats still shown at the time, forgotten once the screen shows another.
    std::vector<ChatID> goneWhileShown_;
    bool shownEmpty_ = true;
    QWidget* stage_;
    QWidget* fade_ = nullptr;
    QWidget* content_ = nullptr;
    RuvoPoweredByHeader* header_ = nullptr;
    RuvoChatIntroView* intro_ = nullptr;
    QGraphicsOpacityEffect* introOpacity_ = nullptr;
    QPointer<QWidget> inputArea_;
    TextInputContentView* input_ = nullptr;
    RuvoInputFooter* footer_ = nullptr;
    RuvoSuggestionChips* chips_ = nullptr;
    QLabel* disclaimer_ = nullptr;
    /// What the session showed at the last look, to tell its changes.
    bool sessionHadActiveTurn_ = false;
    bool sessionWasEngaged_ = false;
    /// The control of the transcript (a card's button, a vote) that last held the focus.
    QPointer<QWidget> transcriptFocus_;
    bool isChainOrderQueued_ = false;
    /// The transcript found in the content last, kept while the content holds it.
    mutable QPointer<RuvoComponents::ChatView> transcript_;
    std::unique_ptr<Platform::Views::AnimationDriver> animations_;
    std::optional<Platform::Concurrency::Task<void>> refreshTask_;
    /// Renewed at each show: refreshes queued by an earlier showing find theirs gone.
    std::shared_ptr<int> showing_;
};

} // namespace RuvoModule
