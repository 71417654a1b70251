#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>

#include <cstddef>
#include <functional>

class QWidget;

namespace RuvoComponents {

/// The question every Clear chat control asks before it deletes a chat's messages: "Clear this chat?" with the count
/// of its messages, then Cancel, the default and Escape's answer, and Clear, whose role is the destructive one. It
/// lies over the asker's window without holding its input, as a child of the asker, so it goes with it; once
/// answered, the asker's window has the focus back where it was when the question was asked (on the control itself
/// when a key pressed it), ringed as before.
class ClearChatQuestion final : public QObject {
public:
    /// How many messages the chat holds now, asked as the question opens.
    using MessageCount = std::function<std::size_t()>;

    /// Only Clear runs `clear`, on a later turn of the event loop, and not once the asker has gone.
    ClearChatQuestion(QWidget& asker, MessageCount messageCount, std::function<void()> clear);

    /// Opens the question, unless it is open.
    void ask();
    /// Closes it unanswered: a turn that starts, or a chat that empties, meanwhile leaves nothing to answer.
    void withdraw();
    /// The question, while it is open.
    [[nodiscard]] QMessageBox* question() const { return question_; }

private:
    QWidget& asker_;
    MessageCount messageCount_;
    std::function<void()> clear_;
    QPointer<QMessageBox> question_;
};

/// The question itself, as `ClearChatQuestion` asks it over a chat of `messageCount` messages.
[[nodiscard]] QMessageBox* makeClearChatQuestion(std::size_t messageCount, QWidget* parent = nullptr);

} // namespace RuvoComponents
