#include "MailFixtures.hpp"

#include <InboxSweepModuleDomain/Subscriptions/MailSubscription.hpp>
#include <InboxSweepModuleDomain/Subscriptions/UnsubscribedEndpoints.hpp>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace InboxSweepModuleDomain;

/// One-click mails of 2,000 keys: half on lists, half keyed by their sender.
std::vector<Mail> subscriptionMails() {
    std::vector<Mail> mails;
    mails.reserve(50'000);
    for (int i = 0; i < 50'000; ++i) {
        const int key = i % 2'000;
        auto builder = Fixtures::mail("msg-" + std::to_string(i))
                           .from("sender" + std::to_string(key) + "@news.example.com")
                           .oneClick("https://news.example.com/unsubscribe/" + std::to_string(key))
                           .at(i);
        if (key % 2 == 0) {
            builder.onList("list-" + std::to_string(key) + ".news.example.com");
        }
        mails.push_back(builder.build());
    }
    return mails;
}

void BM_GroupSubscriptions50k(benchmark::State& state) {
    const auto mails = subscriptionMails();
    for (auto _ : state) {
        auto groups = MailSubscription::group(mails, MailSubscriptionPolicy::standard());
        benchmark::DoNotOptimize(groups);
    }
}
BENCHMARK(BM_GroupSubscriptions50k)->Unit(benchmark::kMillisecond);

void BM_CoversWith5kTokens50k(benchmark::State& state) {
    const auto mails = subscriptionMails();
    UnsubscribedEndpoints::TokenSet tokens;
    for (int i = 0; i < 5'000; ++i) {
        tokens.insert(i % 2 == 0 ? "subscription:address:sender" + std::to_string(i) + "@news.example.com"
                                 : UnsubscribedEndpoints::publishedToken(
                                       "sender" + std::to_string(i) + "@news.example.com",
                                       "https://news.example.com/unsubscribe/" + std::to_string(i)));
    }
    const UnsubscribedEndpoints endpoints(std::move(tokens));
    for (auto _ : state) {
        int covered = 0;
        for (const auto& mail : mails) {
            covered += endpoints.covers(mail);
        }
        benchmark::DoNotOptimize(covered);
    }
}
BENCHMARK(BM_CoversWith5kTokens50k)->Unit(benchmark::kMillisecond);

} // namespace
