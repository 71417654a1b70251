/*
 * Checks how the records passed between server and tools behave as values. Responses and server
 * info compare and hash by content, tested by changing one field at a time against a base record.
 * Copies of a registration or a call share their stored function instead, tested by address and by
 * running a copied handler with a copied call.
 */
#include <MCPHostService/MCPServerInfo.hpp>
#include <MCPHostService/MCPToolRegistration.hpp>
#include <MCPHostService/MCPToolResponse.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

using namespace MCPHostService;

namespace {

TEST(MCPRecordTests, ResponsesCompareFieldByField) {
    struct Case {
        const char* name;
        MCPToolResponse other;
        bool equal;
    };
    const MCPToolResponse base("caf\u00e9", MCPJSONObject{{"a", 1}}, true, "busy", "Sparrowick is busy.");
    // Each unequal row changes one field of base, so a failing row names the field that the
    // comparison overlooks. A null structure and an absent one have separate rows because both
    // must differ from {"a": 1}.
    const Case cases[] = {
        {"same", base, true},
        {"decomposed text", {"cafe\u0301", MCPJSONObject{{"a", 1}}, true, "busy", "Sparrowick is busy."}, true},
        {"no display text", {"caf\u00e9", MCPJSONObject{{"a", 1}}, true, "busy", std::nullopt}, false},
        {"no code", {"caf\u00e9", MCPJSONObject{{"a", 1}}, true, std::nullopt, "Sparrowick is busy."}, false},
        {"null structure", {"caf\u00e9", MCPJSONValue(), true, "busy", "Sparrowick is busy."}, false},
        {"no structure", {"caf\u00e9", std::nullopt, true, "busy", "Sparrowick is busy."}, false},
        {"other structure", {"caf\u00e9", MCPJSONObject{{"a", 1.0}}, true, "busy", "Sparrowick is busy."}, false},
        {"no error", {"caf\u00e9", MCPJSONObject{{"a", 1}}, false, "busy", "Sparrowick is busy."}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base == c.other, c.equal) << c.name;
        if (c.equal) {
            EXPECT_EQ(std::hash<MCPToolResponse>{}(base), std::hash<MCPToolResponse>{}(c.other)) << c.name;
        }
    }
}

TEST(MCPRecordTests, ServerInfoComparesFieldByField) {
    const MCPServerInfo info("sparrowick", "1.0", "Use the tools.");
    EXPECT_EQ(info, MCPServerInfo("sparrowick", "1.0", "Use the tools."));
    EXPECT_EQ(std::hash<MCPServerInfo>{}(info),
              std::hash<MCPServerInfo>{}(MCPServerInfo("sparrowick", "1.0", "Use the tools.")));
    EXPECT_NE(info, MCPServerInfo("sparrowick", "1.0", std::nullopt));
    EXPECT_NE(info, MCPServerInfo("sparrowick", "1.1", "Use the tools."));
}

TEST(MCPRecordTests, CopiesShareOneHandlerAndOneProgressFunction) {
    int calls = 0;
    // The handler counts its runs through a reference to calls, so a run through the copy shows in
    // the same counter.
    const MCPToolRegistration registration("t", "d", MCPJSONObject{}, true, false, [&calls](const MCPToolCall& call) {
        ++calls;
        call.reportProgress()(0.5, std::nullopt);
        return MCPToolResponse("", std::nullopt, false, std::nullopt, std::nullopt);
    });
    const MCPToolRegistration copy = registration;
    // Equal addresses prove that both registrations refer to one function object; equal behaviour
    // alone would not show it.
    EXPECT_EQ(&copy.handler(), &registration.handler());

    int reports = 0;
    const MCPToolCall call(MCPJSONObject{}, [&reports](double, const std::optional<std::string>&) { ++reports; });
    const MCPToolCall callCopy = call;
    EXPECT_EQ(&callCopy.reportProgress(), &call.reportProgress());
    (void)copy.handler()(callCopy);
    // One run of the copied handler reports once through the copied call, so both counters stand
    // at 1.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(reports, 1);
}

} // namespace
