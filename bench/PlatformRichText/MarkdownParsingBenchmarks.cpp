#include <Platform/RichText/MarkdownParsing.hpp>

#include <benchmark/benchmark.h>
#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

#include <cstdlib>
#include <string>

namespace {

/// A long assistant reply: headings, paragraphs with inline styles and links, nested lists, a table and code, over
/// and over until it is 50 KB.
const std::string& reply() {
    static const std::string text = [] {
        const std::string section = R"(## Step {n}: tidy the caches

Your **user caches** take *4.2 GB*; the largest is `~/.cache/thumbnails` and a few apps keep ~~old~~ stale data.
See [the guide](https://example.com/guide/caches) or www.example.com/help, or write to help@example.com.
Nothing here is removed without asking first.

1. Quit the apps that use the caches.
2. Review what will go:
   - thumbnails older than *30 days*
   - browser caches (`Chromium`, `Firefox`)
     - only the disk caches, never cookies
3. Confirm the clean.

| Folder | Size | Items | Kept |
|:-------|-----:|:-----:|------|
| thumbnails | 2.1 GB | 18,204 | no |
| chromium | 1.3 GB | 4,120 | no |
| firefox | 612 MB | 2,977 | yes |
| pip | 188 MB | 311 | no |

```bash
du -sh ~/.cache/* | sort -h | tail -n 5
find ~/.cache/thumbnails -type f -mtime +30 -delete
```

> [!TIP]
> Caches come back as you use the apps; clean them when space is short.

)";
        std::string result;
        for (int n = 1; result.size() < 50 * 1024; ++n) {
            std::string copy = section;
            copy.replace(copy.find("{n}"), 3, std::to_string(n));
            result += copy;
        }
        return result;
    }();
    return text;
}

void BM_ParseReply(benchmark::State& state) {
    const auto& text = reply();
    for (auto _ : state) {
        auto parsed = Platform::RichText::MarkdownParsing::parse(text);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["runs"] = static_cast<double>(Platform::RichText::MarkdownParsing::parse(text)->runCount());
}
BENCHMARK(BM_ParseReply)->Unit(benchmark::kMillisecond);

/// The reference figure: cmark-gfm's own parse with the same extensions and its rendering to HTML.
void BM_CmarkGfmParseAndRenderHTML(benchmark::State& state) {
    const auto& text = reply();
    cmark_gfm_core_extensions_ensure_registered();
    for (auto _ : state) {
        cmark_parser* parser = cmark_parser_new(CMARK_OPT_VALIDATE_UTF8);
        for (const char* name : {"table", "strikethrough", "autolink"}) {
            cmark_parser_attach_syntax_extension(parser, cmark_find_syntax_extension(name));
        }
        cmark_parser_feed(parser, text.data(), text.size());
        cmark_node* document = cmark_parser_finish(parser);
        char* html = cmark_render_html(document, CMARK_OPT_DEFAULT, cmark_parser_get_syntax_extensions(parser));
        benchmark::DoNotOptimize(html);
        std::free(html);
        cmark_node_free(document);
        cmark_parser_free(parser);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CmarkGfmParseAndRenderHTML)->Unit(benchmark::kMillisecond);

/// A table as wide as markdown allows in a reply: every cell's run carries the table's column list.
void BM_ParseWideTable(benchmark::State& state) {
    const auto columns = static_cast<std::size_t>(state.range(0));
    std::string text = "|";
    for (std::size_t index = 0; index < columns; ++index) {
        text += "h|";
    }
    text += "\n|";
    for (std::size_t index = 0; index < columns; ++index) {
        text += "-|";
    }
    text += "\n";
    for (int row = 0; row < 10; ++row) {
        text += "|";
        for (std::size_t index = 0; index < columns; ++index) {
            text += "x|";
        }
        text += "\n";
    }
    for (auto _ : state) {
        auto parsed = Platform::RichText::MarkdownParsing::parse(text);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseWideTable)->Arg(20)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
