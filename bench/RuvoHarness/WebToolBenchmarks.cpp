// Turning a 5 MB page into text: the fetch tool's conversion beside libxml2's HTML parser reading the same page's
// text content.
#include <RuvoHarness/Tools/WebFetchTool.hpp>

#include <benchmark/benchmark.h>

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <string>

namespace {

/// About 5 MB of article-like markup: blocks, inline tags, entities, scripts and styles.
const std::string& page() {
    // Both benchmarks share this one string, built on the first call, which comes before either
    // timing loop.
    static const std::string html = [] {
        std::string text = "<html><head><style>body { margin: 0 }</style></head><body>";
        for (int i = 0; text.size() < 5'000'000; ++i) {
            // The script holds a tag inside a string, so a converter that reads scripts as markup
            // would find a false paragraph. The entities come in both forms, named and numeric
            // (&#233; is é).
            text += "<div class=\"post\"><h2>Heading " + std::to_string(i) +
                    "</h2><p>Some <b>bold</b> text &amp; an <a href=\"/x\">anchor</a>&nbsp;&mdash; caf&#233;.</p>"
                    "<script>var x = '<p>not text</p>';</script><ul><li>one</li><li>two</li></ul><br/>\n\n\n</div>";
        }
        return text + "</body></html>";
    }();
    return html;
}

void BM_HTMLToText5MB(benchmark::State& state) {
    const std::string& html = page();
    for (auto _ : state) {
        benchmark::DoNotOptimize(RuvoHarness::WebFetchTool::htmlToText(html));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * html.size()));
}
BENCHMARK(BM_HTMLToText5MB)->Unit(benchmark::kMillisecond);

void BM_LibXML2HTMLText5MB(benchmark::State& state) {
    const std::string& html = page();
    for (auto _ : state) {
        // The parser takes its length as an int, which 5 MB fits well. Messages about bad markup
        // are turned off, and NONET bars network access while parsing.
        htmlDocPtr document = htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8",
                                             HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
        // Returns a newly allocated copy of the text, separate from the tree. Both must be freed
        // in each iteration, or memory would grow by a page's worth every time.
        xmlChar* text = xmlNodeGetContent(xmlDocGetRootElement(document));
        benchmark::DoNotOptimize(text);
        xmlFree(text);
        xmlFreeDoc(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * html.size()));
}
BENCHMARK(BM_LibXML2HTMLText5MB)->Unit(benchmark::kMillisecond);

} // namespace
