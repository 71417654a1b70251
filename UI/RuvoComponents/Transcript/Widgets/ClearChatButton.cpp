#include <RuvoComponents/Transcript/Widgets/ClearChatButton.hpp>

#include <RuvoDesignKit/Buttons/Widgets/ButtonWidgets.hpp>
#include <RuvoDesignKit/Tokens/SFSymbol.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>

#include <QHBoxLayout>

namespace RuvoComponents {

ClearChatButton::ClearChatButton(std::function<void()> clearChat, ClearChatQuestion::MessageCount messageCount,
                                 QWidget* parent)
    : QWidget(parent), question_(new ClearChatQuestion(*this, std::move(messageCount), std::move(clearChat))) {
    // A fixed text, not a localized one.
    button_ = new RuvoDesignKit::TitledGlassButton(
        RuvoDesignKit::SFSymbol::eraserFill, RuvoDesignKit::SFSymbol::Size::medium, QStringLiteral("Clear chat"),
        RuvoDesignKit::Typography::caption(), RuvoDesignKit::SymbolPosition::leading,
        [question = question_] { question->ask(); });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setVisible(false);
}

void ClearChatButton::setIsVisible(bool isVisible) {
    setVisible(isVisible);
    if (isVisible) {
        raise();
    } else {
        // A turn that starts, or a chat that empties, meanwhile leaves nothing to answer.
        question_->withdraw();
    }
}

} // namespace RuvoComponents
