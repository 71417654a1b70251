#include <RuvoToolAdapters/SuggestRuvoAppTool.hpp>

namespace RuvoToolAdapters {

using RuvoHarness::JSONValue;

std::string SuggestRuvoAppTool::description() const {
    return R"text(Offer the full Ruvo app when the user asks for anything that isn't about Sparrowick or )text"
           R"text(caring for this Mac: a general question ("explain the history of England", the weather), )text"
           R"text(writing or translating text, email, the calendar, a video or a document, the web. It shows )text"
           R"text(the user a card offering Ruvo for Mac, the full assistant, which does what the assistant )text"
           R"text(built into Sparrowick doesn't. Call it instead of answering such a request yourself. Never )text"
           R"text(for this Mac's space, junk, apps, speed, security, updates or battery, even when you can't )text"
           R"text(do it yet. Optionally pass `requestedCapability` describing what the user wanted (e.g. )text"
           R"text("explain history", "manage calendar").)text";
}

JSONValue SuggestRuvoAppTool::inputSchema() const {
    return JSONValue::Object{
        {"type", "object"},
        {"required", JSONValue::Array{}},
        {"properties",
         JSONValue::Object{
             {std::string(requestedCapabilityKey),
              JSONValue::Object{{"type", "string"},
                                {"description", "Short description of the capability the user asked for."}}}}},
    };
}

RuvoHarness::ToolOutcome SuggestRuvoAppTool::execute(const JSONValue::Object&,
                                                     const RuvoHarness::ToolExecutionContext&) const {
    return RuvoHarness::ToolOutcome::success("Suggested installing the Ruvo app to the user.", std::nullopt);
}

} // namespace RuvoToolAdapters
