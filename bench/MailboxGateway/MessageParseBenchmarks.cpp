#include <MailboxGateway/Model/GmailMessageModel.hpp>

#include <Platform/Foundation/Data.hpp>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using MailboxGateway::GmailMessageModel;
using Platform::Foundation::Data;

/// A messages.get detail answer of about 2 KB: the usual headers and three levels of parts, no bodies.
std::string detailAnswer(int index) {
    const std::string n = std::to_string(index);
    std::string headers;
    const std::pair<const char*, std::string> rows[] = {
        {"Delivered-To", "me@example.org"},
        {"Received", "by 2002:a05:6a10:9a4e:b0:4f5:1c2a with SMTP id " + n + "; Tue, 5 Mar 2024 02:40:00 -0800"},
        {"Return-Path", "<bounce-" + n + "@mailer.example.com>"},
        {"From", "Example News <News" + n + "@Mailer.Example.COM>"},
        {"To", "me@example.org"},
        {"Subject", "Your weekly digest number " + n + " with the best stories of the week"},
        {"Date", "Tue, 5 Mar 2024 10:40:00 +0000 (UTC)"},
        {"Message-ID", "<" + n + ".digest@mailer.example.com>"},
        {"MIME-Version", "1.0"},
        {"List-Id", "Example Weekly Digest <digest" + n + ".mailer.example.com>"},
        {"List-Unsubscribe",
         "<https://mailer.example.com/unsubscribe?u=" + n + ">, <mailto:u" + n + "@mailer.example.com>"},
        {"List-Unsubscribe-Post", "List-Unsubscribe=One-Click"},
        {"Content-Type", "multipart/mixed; boundary=\"000000000000outer" + n + "\""},
    };
    for (const auto& [name, value] : rows) {
        headers += std::string(headers.empty() ? "" : ",") + R"({"name":")" + name + R"(","value":")";
        for (char c : value) {
            if (c == '"') {
                headers += '\\';
            }
            headers += c;
        }
        headers += "\"}";
    }
    const std::string textPart = R"({"partId":"0.0.0","mimeType":"text/plain","filename":"","headers":[)"
                                 R"({"name":"Content-Type","value":"text/plain; charset=\"UTF-8\""}],)"
                                 R"("body":{"size":1834}})";
    const std::string htmlPart = R"({"partId":"0.0.1","mimeType":"text/html","filename":"","headers":[)"
                                 R"({"name":"Content-Type","value":"text/html; charset=\"UTF-8\""}],)"
                                 R"("body":{"size":24211}})";
    const std::string image = R"({"partId":"0.1","mimeType":"image/png","filename":"logo.png","headers":[)"
                              R"({"name":"Content-ID","value":"<logo)" +
                              n + R"(@mailer.example.com>"}],"body":{"attachmentId":"ANGjdJ8)" + n +
                              R"(","size":5120}})";
    const std::string pdf = R"({"partId":"1","mimeType":"application/pdf","filename":"digest-)" + n +
                            R"(.pdf","body":{"attachmentId":"ANGjdJ9)" + n + R"(","size":81920}})";
    return R"({"id":"18e0c1a2b3c4)" + n + R"(","threadId":"18e0c1a2b3c4)" + n +
           R"(","labelIds":["INBOX","UNREAD","CATEGORY_UPDATES"],"snippet":"The best stories of the week, )"
           R"(picked for you.","sizeEstimate":112640,"internalDate":"1709635200000","payload":{"partId":"",)"
           R"("mimeType":"multipart/mixed","filename":"","headers":[)" +
           headers +
           R"(],"body":{"size":0},"parts":[{"partId":"0","mimeType":"multipart/related","filename":"",)"
           R"("body":{"size":0},"parts":[{"partId":"0.0","mimeType":"multipart/alternative",)"
           R"("filename":"","body":{"size":0},"parts":[)" +
           textPart + "," + htmlPart + "]}," + image + "]}," + pdf + "]}}";
}

/// A scan's detail fetch: ten thousand answers of about 2 KB each.
void parseTenThousandDetailAnswers(benchmark::State& state) {
    std::vector<Data> answers;
    std::size_t bytes = 0;
    for (int i = 0; i < 10000; ++i) {
        answers.push_back(Data::fromString(detailAnswer(i)));
        bytes += answers.back().size();
    }
    for (auto _ : state) {
        std::size_t parsed = 0;
        for (const Data& answer : answers) {
            const auto model = GmailMessageModel::parse(answer, "me@example.org");
            parsed += model ? model->attachments().size() : 0;
        }
        if (parsed != 20000) {
            state.SkipWithError("answers did not parse");
        }
        benchmark::DoNotOptimize(parsed);
    }
    state.counters["answer_bytes"] = static_cast<double>(bytes) / 10000.0;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(parseTenThousandDetailAnswers)->Unit(benchmark::kMillisecond);

void parseDateHeader(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(GmailMessageModel::parseDate("Tue, 5 Mar 2024 10:40:00 +0000 (UTC)"));
    }
}
BENCHMARK(parseDateHeader);

} // namespace
