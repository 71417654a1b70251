// Records in the golden file what the tokenizers of the vendors in use count for each of its texts, each repeated as
// often as the entry says: node count-tokens.mjs ../Golden/TokenCounts.json (after npm ci in this folder).
import { countTokens as claudeTokens } from "@anthropic-ai/tokenizer";
import { getEncoding } from "js-tiktoken";
import { readFileSync, writeFileSync } from "node:fs";

const path = process.argv[2];
const golden = JSON.parse(readFileSync(path, "utf8"));
const encodings = Object.fromEntries(["cl100k_base", "o200k_base"].map((name) => [name, getEncoding(name)]));
for (const entry of golden.texts) {
    const text = entry.text.repeat(entry.repeat ?? 1);
    entry.tokens = { claude: claudeTokens(text) };
    for (const [name, encoding] of Object.entries(encodings)) {
        entry.tokens[name] = encoding.encode(text).length;
    }
}
writeFileSync(path, JSON.stringify(golden, null, 2) + "\n");
