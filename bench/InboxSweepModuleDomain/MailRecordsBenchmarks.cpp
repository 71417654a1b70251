#include "MailFixtures.hpp"

#include <InboxSweepModuleDomain/Mail/MailCategory.hpp>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace InboxSweepModuleDomain;

/// Mails of a mixed mailbox: subjects with and without invisible scalars, a spread of kinds and capabilities.
std::vector<Mail> generatedMails(int count) {
    std::vector<Mail> mails;
    mails.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto builder = Fixtures::mail("id" + std::to_string(i)).from("sender" + std::to_string(i % 997) + "@x.org");
        builder.subject = i % 3 == 0 ? "\u200B Weekly news n\u00B0 " + std::to_string(i) + " \u00AD"
                                     : "Your order " + std::to_string(i) + " has shipped  ";
        builder.snippet = "  Hello there, this is a preview of the mail number " + std::to_string(i);
        MailKindSet kinds{MailKind::inbox};
        if (i % 4 == 0) {
            kinds.insert(MailKind::promotions);
        }
        if (i % 11 == 0) {
            kinds.insert(MailKind::spam);
        }
        if (i % 13 == 0) {
            kinds.insert(MailKind::draft);
        }
        if (i % 7 == 0) {
            kinds.insert(MailKind::sent);
        }
        builder.kinds = kinds;
        if (i % 2 == 0) {
            builder.oneClick("https://x.org/u/" + std::to_string(i % 97));
        }
        if (i % 5 == 0) {
            builder.onList("list" + std::to_string(i % 31));
        }
        mails.push_back(builder.build());
    }
    return mails;
}

void BM_RowTextsAndCategories100k(benchmark::State& state) {
    const auto mails = generatedMails(100'000);
    for (auto _ : state) {
        std::size_t found = 0;
        for (const auto& mail : mails) {
            found += mail.identifiedSubject().has_value();
            found += mail.identifiedSnippet().has_value();
            for (const MailCategory category : MailCategory::allCases()) {
                found += category.contains(mail);
            }
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_RowTextsAndCategories100k)->Unit(benchmark::kMillisecond);

void BM_AttachmentClassification100k(benchmark::State& state) {
    const std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> inputs{
        {"application/pdf", "a.pdf"},    {"image/jpeg", "IMG_1.JPG"},        {"application/octet-stream", "r.docx"},
        {std::nullopt, "backup.tar.gz"}, {"application/zip", "a.zip"},       {"text/plain", "notes.txt"},
        {std::nullopt, std::nullopt},    {"application/x-unknown", "x.bin"},
    };
    for (auto _ : state) {
        int documents = 0;
        for (int i = 0; i < 100'000; ++i) {
            const auto& [mime, name] = inputs[static_cast<std::size_t>(i) % inputs.size()];
            documents += MailAttachmentFileType(mime, name) == MailAttachmentFileType::document;
        }
        benchmark::DoNotOptimize(documents);
    }
}
BENCHMARK(BM_AttachmentClassification100k)->Unit(benchmark::kMillisecond);

} // namespace
