/*
 * Times two steps of handling Gmail messages: turning a page of 5,000 stored messages into mails,
 * and writing inline images into an HTML body. Both build their input once and run the measured
 * call untimed first, so one-time costs stay out of the samples. Every iteration then adds its
 * duration to a Median, and the budget is checked once after the loop. A single slow run therefore
 * does not end these benchmarks early.
 */
#include "MedianBudget.hpp"

#include <InboxSweepModule/Common/Sources/Gmail/GmailMailTranslation.hpp>
#include <InboxSweepModule/Testing/GmailMessageFields.hpp>

#include <Platform/LogKit/Testing/RecordingLogKit.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

namespace {

using namespace InboxSweepModule;
using InboxSweepModuleBenchmarks::Median;
using Testing::GmailMessageFields;

// One scan page of 5,000 stored messages into mails.
void BM_TranslateOneScanPage(benchmark::State& state) {
    constexpr int messages = 5'000;
    constexpr double budgetSeconds = 0.020;
    std::vector<MailboxGateway::GmailMessageModel> page;
    page.reserve(messages);
    for (int index = 0; index < messages; ++index) {
        GmailMessageFields fields;
        fields.id = "18c" + std::to_string(1'000'000 + index);
        fields.senderEmail = "news" + std::to_string(index % 300) + "@shop.example";
        fields.from = "\"Shop " + std::to_string(index % 300) + "\" <" + *fields.senderEmail + ">";
        fields.subject = "Weekly offers &amp; news, edition " + std::to_string(index);
        // Named, decimal and hexadecimal HTML entities all occur, so the sample text is not
        // limited to one form of escape.
        fields.snippet = "Don&#39;t miss &quot;our&quot; sale &amp; more &#x2014; up to 50% off this week";
        // Gmail counts this date in milliseconds, so consecutive messages are one minute apart.
        fields.internalDate = 1'700'000'000'000 + std::int64_t{index} * 60'000;
        fields.sizeEstimate = 20'000 + index;
        fields.labelIds = {"INBOX", "CATEGORY_PROMOTIONS", "UNREAD"};
        fields.listUnsubscribe = "<mailto:leave@shop.example>, <https://shop.example/u/" + std::to_string(index) + ">";
        fields.listUnsubscribePostOneClick = true;
        fields.listID = "news.shop.example";
        fields.hasListIDInformation = true;
        fields.to = "ada@example.com";
        page.push_back(fields.make());
    }
    for (const auto& message : page) { // warms the allocator and the tables built once
        benchmark::DoNotOptimize(makeMail(message, std::string("ada@example.com")));
    }
    Median median;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const auto& message : page) {
            benchmark::DoNotOptimize(makeMail(message, std::string("ada@example.com")));
        }
        median.add(std::chrono::steady_clock::now() - start);
    }
    median.check(state, budgetSeconds, "one scan page");
}
BENCHMARK(BM_TranslateOneScanPage)->Unit(benchmark::kMillisecond);

// Ten 400 KB inline images written into a 200 KB body.
void BM_InlineTenImages(benchmark::State& state) {
    constexpr double budgetSeconds = 0.015;
    GmailMessageFields fields;
    std::string body;
    while (body.size() < 200'000) {
        body += "<p>Some text of the newsletter, with a link <a href=\"https://shop.example/\">here</a>.</p>\n";
        // Puts an image reference near each multiple of 20,000 bytes. A paragraph adds 90 bytes
        // and a reference 27, so the size grows by at most 117 between checks and cannot jump over
        // the window of 120.
        if (body.size() % 20'000 < 120) {
            // The last digit of the size picks the image, so the reference names one of image0 to
            // image9, and all of those are attached below.
            body += "<img src=\"cid:image" + std::to_string(body.size() % 10) + "@shop\">";
        }
    }
    for (int image = 0; image < 10; ++image) {
        // The loop above may leave some images out, so each one is referenced here once more. The
        // name after cid: has to equal the content id given to the attachment, such as
        // image3@shop.
        body += "<img src=\"cid:image" + std::to_string(image) + "@shop\">";
        fields.attachments.emplace_back(std::to_string(image + 2), "image.png", "image/png", 400'000, std::nullopt,
                                        "image" + std::to_string(image) + "@shop",
                                        Platform::Foundation::Data(std::vector<std::uint8_t>(400'000, 0x5a)));
    }
    fields.bodyHTML = body;
    const auto message = fields.make();
    const Platform::LogKit::LogCategory category("email.cleanup",
                                                 std::make_shared<Platform::LogKit::Testing::RecordingLogKit>());
    // The allocator settles on its large-block strategy over the first calls, which fault in fresh pages.
    for (int warmUp = 0; warmUp < 3; ++warmUp) {
        benchmark::DoNotOptimize(htmlBodyWithInlineImages(message, category));
    }
    Median median;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(htmlBodyWithInlineImages(message, category));
        median.add(std::chrono::steady_clock::now() - start);
    }
    median.check(state, budgetSeconds, "ten inline images");
}
BENCHMARK(BM_InlineTenImages)->Unit(benchmark::kMillisecond);

} // namespace
