/*
 * Checks how InAppCapabilityInvoker picks a handler and what it does before calling one. An
 * invocation is looked up in the catalog, then its arguments are validated against the
 * descriptor's schema, and then the first handler with that identifier runs. The handlers count
 * their calls, so the tests can prove that a refused or invalid call reached none of them.
 */
#include <CapabilityFront/Cleanup/InAppCapabilityInvoker.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace AgentAbilitiesCore;
using CapabilityFront::CapabilityHandling;
using CapabilityFront::InAppCapabilityInvoker;

// The result of make is dereferenced without a check, so raw must be a well-formed identifier.
CapabilityID named(std::string_view raw) {
    return *CapabilityID::make(raw);
}

/// Answers a message naming itself and counts its calls.
class TaggedHandler final : public CapabilityHandling {
public:
    TaggedHandler(std::string_view id, std::string tag) : id_(named(id)), tag_(std::move(tag)) {}
    const CapabilityID& id() const override { return id_; }
    CapabilityResult handle(const CapabilityInvocation&, const CapabilityArguments& arguments,
                            const Progress&) const override {
        ++calls;
        // The tag tells which handler answered and the value which arguments arrived: "first:r1"
        // is the first handler with rows "r1". A "-" would mean that rows was missing.
        return CapabilityResult::success(
            CapabilityPayload::message(tag_ + ":" + arguments.string("rows").value_or("-")));
    }
    // Mutable because handle is const and still has to count.
    mutable std::atomic<int> calls{0};

private:
    CapabilityID id_;
    std::string tag_;
};

// The schema has one parameter, rows, and requires it, so an empty map and an additional key both
// fail validation. With asData set, such a failure is reported as JSON instead of a sentence.
CapabilityDescriptor descriptor(std::string_view id, bool enabled, bool asData) {
    return CapabilityDescriptor{named(id),
                                "test capability",
                                CapabilitySchema({{"rows", CapabilityParameter::string("rows")}}, {"rows"}),
                                CapabilityEffect::readOnly,
                                std::nullopt,
                                enabled,
                                {},
                                asData};
}

struct InvokerFixture : ::testing::Test {
    // Two handlers share "alpha" to show which one wins. The fixture keeps its own pointers to
    // read the counts, and GoogleTest builds a new fixture per test, so they start at zero.
    std::shared_ptr<TaggedHandler> first = std::make_shared<TaggedHandler>("alpha", "first");
    std::shared_ptr<TaggedHandler> second = std::make_shared<TaggedHandler>("alpha", "second");
    std::shared_ptr<TaggedHandler> plain = std::make_shared<TaggedHandler>("beta", "beta");
    std::shared_ptr<TaggedHandler> disabled = std::make_shared<TaggedHandler>("gamma", "gamma");
    std::shared_ptr<TaggedHandler> stray = std::make_shared<TaggedHandler>("omega", "omega");
    // Declared after the handlers because its initializer uses them. Catalog and handlers differ
    // on purpose: gamma is disabled but has a handler, delta is enabled but has none, and omega
    // has a handler but no descriptor.
    InAppCapabilityInvoker invoker{
        CapabilityCatalog(ContractVersion{8, 0}, {descriptor("alpha", true, true), descriptor("beta", true, false),
                                                  descriptor("gamma", false, true), descriptor("delta", true, true)}),
        {first, second, plain, disabled, stray}};

    CapabilityResult call(std::string_view id, CapabilityArgumentMap arguments) {
        return invoker.invoke(CapabilityInvocation{Platform::Foundation::UUID::random(), named(id),
                                                   std::move(arguments), CapabilityCaller::inAppAssistant},
                              nullptr);
    }
};

TEST_F(InvokerFixture, RefusesWhatTheCatalogDoesNotServeBeforeValidating) {
    // In turn: unknown to both sides, disabled, without a handler, and without a descriptor.
    for (const auto* id : {"zeta", "gamma", "delta", "omega"}) {
        SCOPED_TRACE(id);
        // These arguments break the schema too. Validating first would give "invalid_input", so
        // "unavailable" proves the order, and the answer reveals nothing about the parameters.
        const auto result = call(id, {{"unknown", CapabilityJSON(1)}});
        ASSERT_NE(result.failure(), nullptr);
        EXPECT_EQ(*result.failure(), CapabilityFailure::unavailable("This capability isn't available.", false));
        EXPECT_EQ(result.failure()->code(), "unavailable");
    }
    EXPECT_EQ(disabled->calls, 0);
    EXPECT_EQ(stray->calls, 0);
}

TEST_F(InvokerFixture, TheFirstHandlerOfAnIdentifierAnswersWithTheValidatedArguments) {
    const auto result = call("alpha", {{"rows", CapabilityJSON("r1")}});
    ASSERT_NE(result.payload(), nullptr);
    EXPECT_EQ(*result.payload(), CapabilityPayload::message("first:r1"));
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(second->calls, 0);
}

TEST_F(InvokerFixture, ValidationFailuresAreDataOnlyWhereTheDescriptorAsks) {
    struct Case {
        const char* id;
        CapabilityArgumentMap arguments;
        std::string message;
    };
    // The second row gives a valid rows, so the unknown "colour" is the one thing wrong. The code
    // is "invalid_input" in both forms; just the message changes.
    const std::vector<Case> cases{
        {"alpha", {}, R"({"code":"invalid_input","field":"rows","reason":"bad_argument","rule":"required"})"},
        {"alpha",
         {{"rows", CapabilityJSON("r")}, {"colour", CapabilityJSON("red")}},
         R"({"code":"invalid_input","field":"colour","reason":"bad_argument","rule":"unknown parameter"})"},
        {"beta", {}, "Invalid rows: required."},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.message);
        const auto result = call(testCase.id, testCase.arguments);
        ASSERT_NE(result.failure(), nullptr);
        EXPECT_EQ(result.failure()->code(), "invalid_input");
        EXPECT_EQ(result.failure()->message(), testCase.message);
    }
    const auto plainFailure = call("beta", {});
    // Without asData the failure equals a plain invalidInput, so callers can compare it as such.
    EXPECT_EQ(*plainFailure.failure(), CapabilityFailure::invalidInput("rows", "required"));
    // Validation stopped these calls before a handler ran, in both message forms.
    EXPECT_EQ(first->calls + plain->calls, 0);
}

} // namespace
