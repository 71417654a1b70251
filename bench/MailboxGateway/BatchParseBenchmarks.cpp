#include <MailboxGateway/Transport/GmailBatchParser.hpp>

#include <Platform/Foundation/Data.hpp>

#include <benchmark/benchmark.h>

namespace {

/// A detail batch answer of 25 parts, about 60 KB.
Platform::Foundation::Data detailAnswer() {
    std::string body;
    for (int i = 0; i < 25; ++i) {
        std::string headers;
        for (int h = 0; h < 18; ++h) {
            headers +=
                R"({"name": "X-Header-)" + std::to_string(h) + R"(", "value": ")" + std::string(90, 'v') + R"("},)";
        }
        headers += R"({"name": "Subject", "value": "Hello \"there\" {braces}"})";
        body += "--batch_resp\r\nContent-Type: application/http\r\nContent-ID: <response-msg" + std::to_string(i) +
                ">\r\n\r\nHTTP/1.1 200 OK\r\nContent-Type: application/json; charset=UTF-8\r\n\r\n"
                R"({"id": "18f2a0c3b4d5e6)" +
                std::to_string(10 + i) +
                R"(", "threadId": "t", "labelIds": ["INBOX", "UNREAD"], )"
                R"("snippet": "A short snippet", "internalDate": "1700000000000", "payload": {"mimeType": )"
                R"("multipart/alternative", "headers": [)" +
                headers +
                R"(], "parts": [{"partId": "0", "mimeType": "text/plain", "filename": "", )"
                R"("body": {"size": 120}}]}})"
                "\r\n";
    }
    body += "--batch_resp--\r\n";
    return Platform::Foundation::Data::fromString(body);
}

void BM_DetailBatchSplitAndClassify(benchmark::State& state) {
    const auto body = detailAnswer();
    for (auto _ : state) {
        auto result = MailboxGateway::GmailBatchParser::parseMessages(body, "multipart/mixed; boundary=batch_resp",
                                                                      std::string("ada@example.com"));
        benchmark::DoNotOptimize(result);
    }
    state.counters["bytes"] = static_cast<double>(body.size());
}
BENCHMARK(BM_DetailBatchSplitAndClassify)->Unit(benchmark::kMicrosecond);

} // namespace
