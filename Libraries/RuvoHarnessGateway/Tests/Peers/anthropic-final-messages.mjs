// Reads each recorded stream named on the command line from the loopback server at <base>/<name>/v1/messages with
// the official SDK, and prints one JSON object: name -> the final message's content, stop reason and usage, in the
// shape the gateway's test builds from its own aggregation.
import Anthropic from "@anthropic-ai/sdk";

const [base, ...names] = process.argv.slice(2);
const results = {};
for (const name of names) {
    const client = new Anthropic({ apiKey: "test-key", baseURL: `${base}/${name}`, maxRetries: 0 });
    const stream = client.messages.stream({
        model: "claude-sonnet-4-5-20250929",
        max_tokens: 1024,
        messages: [{ role: "user", content: "Hi" }],
    });
    const message = await stream.finalMessage();
    const content = message.content.map((block) => {
        switch (block.type) {
            case "text":
                return { type: "text", text: block.text };
            case "tool_use":
                return { type: "tool_use", id: block.id, name: block.name, input: block.input };
            case "thinking":
                return { type: "thinking", thinking: block.thinking, signature: block.signature };
            case "redacted_thinking":
                return { type: "redacted_thinking", data: block.data };
            default:
                return { type: block.type };
        }
    });
    const usage = message.usage;
    results[name] = {
        content,
        stop_reason: message.stop_reason,
        usage: {
            input_tokens: usage.input_tokens ?? 0,
            output_tokens: usage.output_tokens ?? 0,
            cache_read_input_tokens: usage.cache_read_input_tokens ?? 0,
            cache_creation_input_tokens: usage.cache_creation_input_tokens ?? 0,
        },
    };
}
process.stdout.write(JSON.stringify(results));
