// Reads recorded streams from the loopback server with the official SDK and prints one JSON object: name -> the
// final text, tool calls and usage, mapped as the gateway maps them (input tokens exclude cached ones).
// Arguments: <base> then pairs of <wire> <name>, the wire "completions" or "responses"; each is served at
// <base>/<name>/.
import OpenAI from "openai";

const [base, ...rest] = process.argv.slice(2);
const results = {};
for (let i = 0; i + 1 < rest.length; i += 2) {
    const [wire, name] = [rest[i], rest[i + 1]];
    const client = new OpenAI({ apiKey: "test-key", baseURL: `${base}/${name}`, maxRetries: 0 });
    if (wire === "completions") {
        const stream = client.chat.completions.stream({
            model: "gpt-x",
            messages: [{ role: "user", content: "Hi" }],
            stream_options: { include_usage: true },
        });
        const completion = await stream.finalChatCompletion();
        const message = completion.choices[0].message;
        const usage = completion.usage ?? {};
        const cached = usage.prompt_tokens_details?.cached_tokens ?? 0;
        results[name] = {
            text: message.content ?? "",
            tool_calls: (message.tool_calls ?? []).map((call) => ({
                id: call.id,
                name: call.function.name,
                input: call.function.arguments ? JSON.parse(call.function.arguments) : {},
            })),
            usage: { input: Math.max(0, (usage.prompt_tokens ?? 0) - cached), output: usage.completion_tokens ?? 0, cache_read: cached },
        };
    } else {
        const stream = client.responses.stream({ model: "gpt-5", input: "Hi" });
        const response = await stream.finalResponse();
        const usage = response.usage ?? {};
        const cached = usage.input_tokens_details?.cached_tokens ?? 0;
        let text = "";
        const calls = [];
        for (const item of response.output) {
            if (item.type === "message") {
                for (const part of item.content) {
                    if (part.type === "output_text") text += part.text;
                }
            } else if (item.type === "function_call") {
                calls.push({ id: item.call_id, name: item.name, input: item.arguments ? JSON.parse(item.arguments) : {} });
            }
        }
        results[name] = {
            text,
            tool_calls: calls,
            usage: { input: Math.max(0, (usage.input_tokens ?? 0) - cached), output: usage.output_tokens ?? 0, cache_read: cached },
        };
    }
}
process.stdout.write(JSON.stringify(results));
