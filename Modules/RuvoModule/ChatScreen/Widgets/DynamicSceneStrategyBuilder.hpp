#pragma once

#include <RuvoModule/ChatScreen/DynamicSceneCoordinator.hpp>
#include <RuvoModule/ChatScreen/DynamicSceneStrategy.hpp>

#include <RuvoDesignKit/Windows/WindowForm.hpp>

#include <QWidget>

#include <memory>

namespace RuvoApplication {
class AssistantStore;
}

namespace RuvoModule {

class ChatViewModelFactory;

/// What fills the content area: a widget the chat screen takes over.
using DynamicSceneContent = std::unique_ptr<QWidget>;
using DynamicSceneCoordinator = BasicDynamicSceneCoordinator<DynamicSceneContent>;

/// Makes the scenes' strategies: the empty scene shows an empty widget, a chat its transcript in the classic form.
class DynamicSceneStrategyBuilder final : public DynamicSceneStrategyBuilding<DynamicSceneContent> {
public:
    /// Room above the transcript's first row, under the header.
    static constexpr double topContentInset = 64;
    /// The window form the transcript is drawn in.
    [[nodiscard]] static RuvoDesignKit::WindowForm transcriptForm() {
        return RuvoDesignKit::WindowForm::classic(false);
    }

    DynamicSceneStrategyBuilder(std::shared_ptr<RuvoApplication::AssistantStore> store,
                                std::shared_ptr<ChatViewModelFactory> chatViewModelFactory);

    /// A chat scene's strategy holds the chat's view model from the factory.
    [[nodiscard]] std::shared_ptr<DynamicSceneStrategyProtocol<DynamicSceneContent>>
    build(const DynamicScene& scene) override;

private:
    std::shared_ptr<RuvoApplication::AssistantStore> store_;
    std::shared_ptr<ChatViewModelFactory> chatViewModelFactory_;
};

} // namespace RuvoModule
