// BM_AnthropicReplyOverLoopback's peer: the official Anthropic SDK reads the same 25.5 MB reply of 200,000 text
// deltas from a loopback HTTP server (a child process, as the benchmark's server runs beside its client) to the
// finished message. Prints the median of the runs. With "serve" it is only the server, printing its port.
import { spawn } from "node:child_process";
import http from "node:http";
import { createRequire } from "node:module";
import { fileURLToPath, pathToFileURL } from "node:url";

function replyBody() {
    const parts = [
        'event: message_start\ndata: {"type":"message_start","message":{"id":"msg_1",' +
            '"role":"assistant","model":"m","content":[],"usage":{"input_tokens":10,"output_tokens":1}}}\n\n' +
            'event: content_block_start\ndata: {"type":"content_block_start","index":0,' +
            '"content_block":{"type":"text","text":""}}\n\n',
    ];
    for (let i = 0; i < 200000; ++i) {
        parts.push(
            'event: content_block_delta\ndata: {"type":"content_block_delta","index":0,"delta":{' +
                `"type":"text_delta","text":"gel\u00F6scht ${i}"}}\n\n`,
        );
    }
    parts.push(
        'event: content_block_stop\ndata: {"type":"content_block_stop","index":0}\n\n' +
            'event: message_delta\ndata: {"type":"message_delta","delta":{"stop_reason":"end_turn"},' +
            '"usage":{"output_tokens":200000}}\n\n' +
            'event: message_stop\ndata: {"type":"message_stop"}\n\n',
    );
    return Buffer.from(parts.join(""), "utf8");
}

if (process.argv[2] === "serve") {
    const body = replyBody();
    const server = http.createServer((request, response) => {
        request.resume();
        request.on("end", () => {
            response.writeHead(200, { "content-type": "text/event-stream", "content-length": body.length });
            response.end(body);
        });
    });
    server.listen(0, "127.0.0.1", () => console.log(server.address().port));
} else {
    const peers = fileURLToPath(new URL("../../Libraries/RuvoHarnessGateway/Tests/Peers/", import.meta.url));
    const require = createRequire(peers + "package.json");
    const { default: Anthropic } = await import(pathToFileURL(require.resolve("@anthropic-ai/sdk")).href);

    // RUVO_BENCH_ANTHROPIC_SERVER names a server started with "serve" that our benchmark reads too.
    let server = null;
    let baseURL = process.env.RUVO_BENCH_ANTHROPIC_SERVER;
    if (!baseURL) {
        server = spawn(process.execPath, [fileURLToPath(import.meta.url), "serve"], {
            stdio: ["ignore", "pipe", "inherit"],
        });
        const port = await new Promise((resolve) => server.stdout.once("data", (data) => resolve(Number(data))));
        baseURL = `http://127.0.0.1:${port}`;
    }
    const client = new Anthropic({ apiKey: "key", baseURL, maxRetries: 0 });
    const runs = Number(process.argv[2] ?? 5);
    const times = [];
    let textLength = 0;
    for (let run = 0; run < runs; ++run) {
        const start = process.hrtime.bigint();
        const message = await client.messages
            .stream({ model: "m", max_tokens: 1024, messages: [{ role: "user", content: "Hi" }] })
            .finalMessage();
        times.push(Number(process.hrtime.bigint() - start) / 1e9);
        textLength = message.content[0].text.length;
    }
    server?.kill();
    times.sort((a, b) => a - b);
    console.log(
        `official SDK: ${runs} runs, final text ${textLength} characters, median ` +
            `${(times[Math.floor(times.length / 2)] * 1e3).toFixed(0)} ms`,
    );
}
