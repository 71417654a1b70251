// The framing benchmark's peer: eventsource-parser over the same 25.5 MB body as BM_FramingIn16KReads, fed in reads
// of 16 KB, once through a streaming UTF-8 decoder (the parser takes text) and once as text decoded beforehand (the
// parser alone). Prints the median of the runs of each as MB/s of the body's bytes.
import { createRequire } from "node:module";
import { fileURLToPath, pathToFileURL } from "node:url";

const peers = fileURLToPath(new URL("../../Libraries/RuvoHarnessGateway/Tests/Peers/", import.meta.url));
const require = createRequire(peers + "package.json");
const { createParser } = await import(pathToFileURL(require.resolve("eventsource-parser")).href);

function messagesBody() {
    const parts = ['event: message_start\ndata: {"type":"message_start","message":{"id":"msg_1"}}\n\n'];
    for (let i = 0; i < 200000; ++i) {
        parts.push(
            'event: content_block_delta\ndata: {"type":"content_block_delta","index":0,"delta":{"type":' +
                `"text_delta","text":"gel\u00F6scht ${i}"}}\n\n`,
        );
    }
    parts.push('event: message_stop\ndata: {"type":"message_stop"}\n\n');
    return Buffer.from(parts.join(""), "utf8");
}

const body = messagesBody();
const read = 16 * 1024;
const runs = Number(process.argv[2] ?? 15);
const text = body.toString("utf8");
const textReads = [];
for (let offset = 0; offset < text.length; offset += read) {
    textReads.push(text.slice(offset, offset + read));
}

function measure(label, frame) {
    const times = [];
    let events = 0;
    for (let run = 0; run < runs; ++run) {
        events = 0;
        const parser = createParser({
            onEvent(event) {
                if (event.data.length >= 0) ++events;
            },
        });
        const start = process.hrtime.bigint();
        frame(parser);
        times.push(Number(process.hrtime.bigint() - start) / 1e9);
    }
    times.sort((a, b) => a - b);
    const median = times[Math.floor(times.length / 2)];
    console.log(
        `eventsource-parser ${label}: ${(body.length / 1e6).toFixed(1)} MB, ${events} events, median ` +
            `${(median * 1e3).toFixed(1)} ms, ${(body.length / 1e6 / median).toFixed(0)} MB/s`,
    );
}

measure("with UTF-8 decoding", (parser) => {
    const decoder = new TextDecoder("utf-8");
    for (let offset = 0; offset < body.length; offset += read) {
        parser.feed(decoder.decode(body.subarray(offset, offset + read), { stream: true }));
    }
    parser.feed(decoder.decode());
});
measure("alone", (parser) => {
    for (const chunk of textReads) {
        parser.feed(chunk);
    }
});
