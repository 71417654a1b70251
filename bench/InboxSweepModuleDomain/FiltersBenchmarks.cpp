#include "MailFixtures.hpp"

#include <InboxSweepModuleDomain/Counting/MailTally.hpp>
#include <InboxSweepModuleDomain/Filters/MailFilterPane.hpp>
#include <InboxSweepModuleDomain/Suggestions/SmartSuggestion.hpp>

#include <Platform/Foundation/Calendar.hpp>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace InboxSweepModuleDomain;
using Platform::Foundation::Calendar;
using Platform::Foundation::Date;

const Date reference = *Date::fromISO8601("2024-08-15T10:00:00Z");

/// Mails over ten years with a spread of kinds, sizes and recipients.
std::vector<Mail> reviewMails() {
    std::vector<Mail> mails;
    mails.reserve(50'000);
    const MailKind tabs[] = {MailKind::primary, MailKind::social, MailKind::promotions, MailKind::updates,
                             MailKind::forums};
    for (int i = 0; i < 50'000; ++i) {
        MailKindSet kinds{tabs[i % 5]};
        if (i % 3 == 0) {
            kinds.insert(MailKind::unread);
        }
        if (i % 4 != 0) {
            kinds.insert(MailKind::inbox);
        }
        auto builder = Fixtures::mail("m" + std::to_string(i))
                           .from("sender" + std::to_string(i % 500) + "@x.org")
                           .withKinds(kinds)
                           .sized(i % 10 == 0 ? 3'000'000 : 40'000)
                           .to(i % 2 == 0 ? "me@x.org" : "list@x.org")
                           .at(reference.timeIntervalSinceReferenceDate() - (i % 3650) * 86'400.0);
        mails.push_back(builder.build());
    }
    return mails;
}

void BM_TallyCountsForNewslettersFilters50k(benchmark::State& state) {
    const Calendar calendar("Europe/Paris");
    const MailTally tally(reviewMails(), calendar);
    const MailFilterContext context(reference, calendar);
    const auto filters =
        MailFilterPaneLayout::standard(MailCategory::newslettersAndPromotions).offeredMailFilters(context);
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (const auto& filter : filters) {
            sum += tally.count(filter, context);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_TallyCountsForNewslettersFilters50k)->Unit(benchmark::kMicrosecond);

void BM_AllSuggestionsMatched50k(benchmark::State& state) {
    const auto mails = reviewMails();
    SmartSuggestionContext::AddressSet tops;
    for (int i = 0; i < 20; ++i) {
        tops.insert("sender" + std::to_string(i) + "@x.org");
    }
    const SmartSuggestionContext context(reference, "me@x.org", tops, Calendar("Europe/Paris"),
                                         SmartSuggestion::ageBoundaryMonths());
    for (auto _ : state) {
        std::int64_t matched = 0;
        for (const SmartSuggestion suggestion : SmartSuggestion::allCases()) {
            for (const auto& mail : mails) {
                matched += suggestion.matches(mail, context);
            }
        }
        benchmark::DoNotOptimize(matched);
    }
}
BENCHMARK(BM_AllSuggestionsMatched50k)->Unit(benchmark::kMillisecond);

} // namespace
