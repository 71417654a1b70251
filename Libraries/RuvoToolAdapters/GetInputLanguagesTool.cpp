#include <RuvoToolAdapters/GetInputLanguagesTool.hpp>
#include <RuvoToolAdapters/InputLanguageSources.hpp>

#include <algorithm>

namespace RuvoToolAdapters {

using RuvoHarness::JSONValue;

namespace {

std::string joinedOrNone(const std::vector<std::string>& values) {
    if (values.empty()) {
        return "none reported";
    }
    std::string out;
    for (const auto& value : values) {
        if (!out.empty()) {
            out += ", ";
        }
        out += value;
    }
    return out;
}

} // namespace

GetInputLanguagesTool::Languages GetInputLanguagesTool::Languages::readCurrent() {
    return InputLanguageSources::system().read();
}

std::vector<std::string> GetInputLanguagesTool::Languages::lines() const {
    std::vector<std::string> ordered = layouts;
    if (current) {
        if (auto found = std::find(ordered.begin(), ordered.end(), *current); found != ordered.end()) {
            std::rotate(ordered.begin(), found, found + 1);
        }
    }
    std::string layoutLine = "Keyboard layouts: " + joinedOrNone(ordered);
    if (current) {
        layoutLine += " (current: " + *current + ")";
    }
    return {std::move(layoutLine), "Preferred languages: " + joinedOrNone(preferred)};
}

GetInputLanguagesTool::GetInputLanguagesTool() : GetInputLanguagesTool([] { return Languages::readCurrent(); }) {}

std::string GetInputLanguagesTool::description() const {
    return "Get the languages of the keyboard layouts enabled on the user's Mac (the current layout first) and the "
           "Mac's preferred languages, as they are now. The system prompt's Environment has them from when the chat "
           "started; call this when the user may have changed them, or you are still unsure which language the user "
           "writes in.";
}

JSONValue GetInputLanguagesTool::inputSchema() const {
    return JSONValue::Object{{"type", "object"}, {"required", JSONValue::Array{}}, {"properties", JSONValue::Object{}}};
}

RuvoHarness::ToolOutcome GetInputLanguagesTool::execute(const JSONValue::Object&,
                                                        const RuvoHarness::ToolExecutionContext&) const {
    const auto lines = read_().lines();
    return RuvoHarness::ToolOutcome::success(
        lines[0] + "\n" + lines[1] +
            "\nReply in the language of the user's latest message; these are the languages they can type in.",
        std::nullopt);
}

} // namespace RuvoToolAdapters
