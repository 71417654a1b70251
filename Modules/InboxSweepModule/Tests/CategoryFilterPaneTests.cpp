/*
 * Builds filter panes from category layouts and checks the ids, names, visibility flags, counts
 * and predicates of the resulting options. A test passes a layout, and sometimes a suggestion
 * context snapshot, through one helper to get a pane, then looks options up by id and runs them
 * over hand-made sender rows. Counts arrive through publishers and are read as soon as they are
 * subscribed to. The standard panes are also flattened to text and compared with a golden file, so
 * option names are read under a fixed English locale.
 */
#include "TestLanguage.hpp"

#include <InboxSweepModule/Common/Sources/ResultsTree/CategoryFilterPane.hpp>

#include <InboxSweepModuleDomain/Tests/MailFixtures.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace InboxSweepModule;
using namespace InboxSweepModuleDomain;
using Fixtures::mail;
using Platform::Foundation::Date;
using Platform::TreeNodes::Node;

// An empty type is enough here, because both triggers ignore the category they are given and the
// snapshot source takes no argument.
struct PaneCategory {};
using Pane = Platform::ModuleKit::FiltersInfo<PaneCategory, SenderGroupNode>;
using Option = Platform::ModuleKit::FilterOption<PaneCategory, SenderGroupNode>;
using Rows = std::vector<std::shared_ptr<SenderGroupNode>>;

// A fixed instant, so that nothing measured against it depends on the day the tests run.
const Date reference = Date::fromTimeIntervalSince1970(1'780'000'000);

// Both triggers emit a single value as soon as they are subscribed to. The snapshot is captured by
// value, so repeated calls return the same one, and std::nullopt stands for a category that has no
// suggestion context.
FilterPaneSources<PaneCategory> sources(std::optional<SuggestionContextSnapshot> snapshot = std::nullopt) {
    const auto trigger = [](const PaneCategory&) { return Platform::Publishers::Just(true).eraseToAnyPublisher(); };
    return {trigger, trigger, [snapshot] { return snapshot; }};
}

Pane pane(MailFilterPaneLayout layout, std::optional<SuggestionContextSnapshot> snapshot = std::nullopt) {
    return makeCategoryFiltersInfo<PaneCategory, SenderGroupNode>(reference, layout, sources(std::move(snapshot)));
}

// The result is a reference to an option of the pane, so the caller must keep the pane in a
// variable for as long as the option is used. An unknown id throws with that id as the message,
// which fails the test at the lookup.
const Option& optionOf(const Pane& pane, const std::string& id) {
    for (const auto& group : pane.groups()) {
        for (const auto& option : group.options) {
            if (option.id.rawValue() == id) {
                return option;
            }
        }
    }
    throw std::out_of_range(id);
}

// The sink must run during the subscription, since the value is read on the next line. If nothing
// has been delivered by then, value() throws std::bad_optional_access; if several values arrive,
// the last one is kept.
std::pair<std::string, std::int64_t> countOf(const Option& option, const Rows& rows) {
    std::optional<std::pair<std::string, std::int64_t>> value;
    auto subscription = option.valuePresentable(rows).sink([&](const auto& v) { value = v; });
    return value.value();
}

// The spacing is part of the golden file's format. The flags isAlwaysVisible and
// isEligibleAsDefault are printed with no space between them, so "10" means true and false, not
// ten.
std::string describe(const Pane& pane) {
    std::ostringstream text;
    for (const auto& group : pane.groups()) {
        text << " group " << group.id << " '" << group.title << "' " << group.isGroupTitleVisible << "\n";
        for (const auto& option : group.options) {
            text << "   " << option.id.rawValue() << " '" << option.name << "' " << option.isAlwaysVisible
                 << option.isEligibleAsDefault << " " << option.minimumVisibleValue << " " << option.narrowsBySelection
                 << " " << static_cast<bool>(option.descendantFilter) << "\n";
        }
    }
    return text.str();
}

// The row takes its identity from the first mail, so the list must not be empty. Later mails are
// added without comparing their sender with the first one's.
std::shared_ptr<SenderGroupNode> subscriptionRow(const std::vector<Mail>& mails) {
    auto group = std::make_shared<SenderGroupNode>(RowIdentity::subscription(
        MailSubscriptionKey::address(mails.front().sender().address()), mails.front().sender()));
    for (const auto& m : mails) {
        group->add({std::make_shared<MailNode>(m, MailRowLayout::previewOnly)});
    }
    return group;
}

TEST(CategoryFilterPane, StandardPanesOfTheSixCategories) {
    InboxSweepModule::Testing::Language language("en_US.UTF-8");
    const std::pair<MailCategory, const char*> categories[] = {
        {MailCategory::smartCleanup, "smartCleanup"},
        {MailCategory::newslettersAndPromotions, "newslettersAndPromotions"},
        {MailCategory::manageSubscriptions, "manageSubscriptions"},
        {MailCategory::spam, "spam"},
        {MailCategory::drafts, "drafts"},
        {MailCategory::senders, "senders"}};
    // The panes are joined into one text, so the order of the categories above must match the
    // order of the sections in the golden file.
    std::string actual;
    for (const auto& [category, name] : categories) {
        const auto built = pane(MailFilterPaneLayout::standard(category));
        EXPECT_EQ(built.selectedFilter(), "email-cleanup-all-mails");
        actual += std::string("category ") + name + "\n" + describe(built);
    }
    std::ifstream golden(std::filesystem::path(RUVO_TEST_DIR) / "Golden" / "StandardFilterPanes.txt");
    std::string expected((std::istreambuf_iterator<char>(golden)), {});
    // If the file can't be opened, expected is empty and find returns npos; npos + 1 wraps to 0,
    // nothing is erased, and the comparison below fails instead of the erase throwing.
    expected.erase(0, expected.find('\n') + 1); // the column legend
    EXPECT_EQ(actual, expected);
}

TEST(CategoryFilterPane, GroupsWithoutOptionsAreLeftOutAndYearsKeepTheirBareTitle) {
    InboxSweepModule::Testing::Language language("en_US.UTF-8");
    using LayoutOption = MailFilterPaneLayout::Option;
    // Three groups go in and one comes out. The inbox and starred kinds yield no options, so the
    // first group ends up as empty as the second, which was given none. The year option of the
    // third group is what remains.
    const MailFilterPaneLayout layout(
        {MailFilterGroup::top({LayoutOption::mail(MailFilter::kind(MailKind::inbox)),
                               LayoutOption::mail(MailFilter::kind(MailKind::starred))}),
         MailFilterGroup::bySubscriptionActivity({}),
         MailFilterGroup::top({LayoutOption::mail(MailFilter::year(YearBucket::year(2023)))})},
        MailPaneCounting::mails);
    const auto built = pane(layout);
    ASSERT_EQ(built.groups().size(), 1u);
    ASSERT_EQ(built.groups()[0].options.size(), 1u);
    EXPECT_EQ(built.groups()[0].options[0].id.rawValue(), "email-cleanup-year-2023");
    EXPECT_EQ(built.groups()[0].options[0].name, "2023");
    EXPECT_FALSE(built.groups()[0].isGroupTitleVisible);
}

TEST(CategoryFilterPane, CountsOverRows) {
    InboxSweepModule::Testing::Language language("en_US.UTF-8");
    // The explicit Mail return type turns the fixture builder into a mail inside the lambda, so
    // callers never hold the builder.
    const auto reader = [](std::string id, std::string address, MailKindSet kinds, double at = 0) -> Mail {
        return mail(std::move(id)).from(std::move(address)).withKinds(kinds).at(at).oneClick();
    };
    // The first row holds two mails, one of them unread, and the second holds one promotion.
    // Counting mails therefore gives 3 where counting rows gives 2.
    const Rows rows{
        subscriptionRow({reader("1", "a@x.com", {MailKind::unread}), reader("2", "a@x.com", {MailKind::inbox})}),
        subscriptionRow({reader("3", "b@x.com", {MailKind::promotions})})};
    // Selecting the group reaches its mail as well: the descendant filter below accepts the child
    // of this row and rejects a child of the other.
    rows[1]->select();

    const auto mails = pane(MailFilterPaneLayout::standard(MailCategory::newslettersAndPromotions));
    EXPECT_EQ(countOf(optionOf(mails, "email-cleanup-all-mails"), rows),
              (std::pair<std::string, std::int64_t>{"3", 3}));
    EXPECT_EQ(countOf(optionOf(mails, "email-cleanup-unread"), rows).second, 1);
    EXPECT_EQ(countOf(optionOf(mails, "email-cleanup-selected"), rows).second, 1);
    // The contribution is what a single row adds to the count, here 1 because one of its two mails
    // is unread.
    EXPECT_EQ(optionOf(mails, "email-cleanup-unread").valueContribution.amount(*rows[0]), 1);
    EXPECT_TRUE(optionOf(mails, "email-cleanup-kind-promotions").filter(*rows[1]));
    EXPECT_FALSE(optionOf(mails, "email-cleanup-kind-promotions").filter(*rows[0]));
    EXPECT_FALSE(optionOf(mails, "email-cleanup-selected").filter(*rows[0]));
    const auto& selectedFilter = optionOf(mails, "email-cleanup-selected").descendantFilter;
    EXPECT_FALSE(selectedFilter(*rows[0]->typedChildren()[0])) << "a deselected mail row is hidden";
    EXPECT_TRUE(selectedFilter(*rows[1]->typedChildren()[0]));

    // The same rows are now counted as subscriptions. Row 0 adds 1 however many mails it has, and
    // the unread option counts it once for its one unread mail.
    const auto subscriptions = pane(MailFilterPaneLayout::standard(MailCategory::manageSubscriptions));
    EXPECT_EQ(countOf(optionOf(subscriptions, "email-cleanup-all-mails"), rows).second, 2) << "rows, not mails";
    EXPECT_EQ(optionOf(subscriptions, "email-cleanup-all-mails").valueContribution.amount(*rows[0]), 1);
    EXPECT_EQ(countOf(optionOf(subscriptions, "email-cleanup-selected"), rows).second, 1);
    EXPECT_EQ(countOf(optionOf(subscriptions, "email-cleanup-subscription-unread"), rows).second, 1);
    // This row does contain an unread mail, but its identity is a plain sender, so the rejection
    // below comes from the identity and not from the mail.
    const auto loose = std::make_shared<SenderGroupNode>(RowIdentity::sender(Sender("c@x.com", std::nullopt)));
    loose->add(
        {std::make_shared<MailNode>(reader("4", "c@x.com", {MailKind::unread}), MailRowLayout::nestedUnderSender)});
    EXPECT_FALSE(optionOf(subscriptions, "email-cleanup-subscription-unread").filter(*loose))
        << "a row that forms no subscription";
    EXPECT_EQ(optionOf(subscriptions, "email-cleanup-subscription-unread").name,
              optionOf(mails, "email-cleanup-unread").name);
}

TEST(CategoryFilterPane, SuggestionOptionsFollowTheSnapshot) {
    InboxSweepModule::Testing::Language language("en_US.UTF-8");
    // The size is exactly the threshold, so the counts below also check that the limit itself
    // counts as large.
    const auto big = [](std::string id) -> Mail {
        return mail(std::move(id)).from("a@x.com").sized(SmartSuggestion::largeEmailBytes).manual();
    };
    const Rows rows{subscriptionRow({big("1"), big("2"), mail("3").from("a@x.com").manual()})};
    // Children keep the order in which they were added, so index 2 is the mail that was given no
    // large size.
    const auto& hidden = *rows[0]->typedChildren()[2];

    // With no snapshot a suggestion can't be evaluated: the count is 0 and both the group and its
    // mail rows are rejected, although two of the mails are large.
    const auto without = pane(MailFilterPaneLayout::standard(MailCategory::smartCleanup));
    const auto& blind = optionOf(without, "email-cleanup-suggestion-large-emails");
    EXPECT_EQ(countOf(blind, rows), (std::pair<std::string, std::int64_t>{"0", 0}));
    EXPECT_EQ(blind.minimumVisibleValue, 20);
    EXPECT_FALSE(blind.filter(*rows[0]));
    EXPECT_FALSE(blind.descendantFilter(*rows[0]->typedChildren()[0]));
    EXPECT_TRUE(blind.descendantFilter(*rows[0])) << "nodes other than mail rows pass";

    const SmartSuggestionContext context(reference, "me@x.com", {}, Platform::Foundation::Calendar("UTC"),
                                         SmartSuggestion::ageBoundaryMonths());
    // The rows and the option id are unchanged; the snapshot alone raises the count from 0 to 2 of
    // the 3 mails.
    const auto with =
        pane(MailFilterPaneLayout::standard(MailCategory::smartCleanup), SuggestionContextSnapshot{context, 4});
    const auto& large = optionOf(with, "email-cleanup-suggestion-large-emails");
    EXPECT_EQ(countOf(large, rows), (std::pair<std::string, std::int64_t>{"2", 2}));
    EXPECT_TRUE(large.filter(*rows[0]));
    EXPECT_TRUE(large.descendantFilter(*rows[0]->typedChildren()[0]));
    EXPECT_FALSE(large.descendantFilter(hidden));
    const MailNode standalone(big("9"), MailRowLayout::standalone);
    EXPECT_TRUE(large.descendantFilter(standalone)) << "a mail row outside a group is matched on its own";
}

} // namespace
