/*
 * Joins a failure's parts into the text the model reads, with `text` building on
 * `textWithoutInstruction`.
 */
#include <AgentAbilitiesCore/Definitions/WorkerFailureText.hpp>

namespace AgentAbilitiesCore {

std::string WorkerFailureText::textWithoutInstruction() const {
    std::string text = "[" + code + "] ";
    for (std::size_t index = 0; index < facts.size(); ++index) {
        if (index > 0) {
            text += ' ';
        }
        text += facts[index];
    }
    return text;
}

std::string WorkerFailureText::text() const {
    std::string text = textWithoutInstruction();
    // Without facts the text already ends in the space after the bracket, so the instruction
    // follows it directly.
    if (!facts.empty()) {
        text += ' ';
    }
    return text + instruction;
}

std::string WorkerFailureText::message() const {
    return facts.empty() ? std::string() : facts.front();
}

} // namespace AgentAbilitiesCore
