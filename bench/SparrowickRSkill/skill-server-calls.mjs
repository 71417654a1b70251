// Sequential tool calls through the official MCP client: 1,000 calls of get_performance (every list), each awaited
// before the next, against the staged skill server (its demo-host worker answering) and, in the same run, against a
// trivial server written with the official SDK, once answering a short fixed text and once answering the skill
// server's own result (read from it first), so that the client's share of a larger answer shows apart. Prints the
// median, the 90th percentile and the mean per call. With a number of rounds, the three run that many times, the
// order rotated (a server that starts later tends to do better), and the medians of the rounds' medians close the
// output.
// Usage: node skill-server-calls.mjs <staged sparrowick-rskill> <trivial-sdk-server.mjs> [rounds]
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StdioClientTransport } from "@modelcontextprotocol/sdk/client/stdio.js";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const [skillServer, sdkServer, roundsArgument] = process.argv.slice(2);
const rounds = Number(roundsArgument ?? 1);
const calls = 1000;
const warmUp = 50;
// The demo host answers, not the published examples.
const { SPW_RSKILL_VALIDATION: _validation, ...environment } = process.env;

async function connected(command, args, env) {
  const transport = new StdioClientTransport({ command, args, env, stderr: "ignore" });
  const client = new Client({ name: "skill-server-bench", version: "1.0.0" });
  await client.connect(transport);
  return client;
}

async function measure(label, command, args, env = environment) {
  const client = await connected(command, args, env);
  try {
    const run = async () => {
      const result = await client.callTool({ name: "get_performance", arguments: { scope: "all" } });
      if (result.isError) throw new Error(`${label}: ${result.content?.[0]?.text}`);
    };
    for (let index = 0; index < warmUp; ++index) await run();
    const times = [];
    for (let index = 0; index < calls; ++index) {
      const start = process.hrtime.bigint();
      await run();
      times.push(Number(process.hrtime.bigint() - start) / 1e6);
    }
    times.sort((a, b) => a - b);
    const at = (share) => times[Math.min(times.length - 1, Math.floor(share * times.length))];
    const mean = times.reduce((sum, time) => sum + time, 0) / times.length;
    console.log(
      `${label.padEnd(47)} median ${at(0.5).toFixed(3)} ms  p90 ${at(0.9).toFixed(3)} ms  mean ${mean.toFixed(3)} ms  (${calls} calls)`,
    );
    return at(0.5);
  } finally {
    await client.close();
  }
}

const folder = mkdtempSync(join(tmpdir(), "skill-server-calls-"));
try {
  const resultFile = join(folder, "result.json");
  const first = await connected(skillServer, ["--stdio"], environment);
  try {
    const result = await first.callTool({ name: "get_performance", arguments: { scope: "all" } });
    writeFileSync(resultFile, JSON.stringify(result));
  } finally {
    await first.close();
  }
  const servers = [
    ["SkillServer/get_performance/sequential", skillServer, ["--stdio"]],
    ["TrivialSDKServer/get_performance/sequential", process.execPath, [sdkServer]],
    ["SameResultSDKServer/get_performance/sequential", process.execPath, [sdkServer],
      { ...environment, RUVO_BENCH_RESULT: resultFile }],
  ];
  const medians = servers.map(() => []);
  for (let round = 0; round < rounds; ++round) {
    for (let step = 0; step < servers.length; ++step) {
      const index = (round + step) % servers.length;
      medians[index].push(await measure(...servers[index]));
    }
  }
  if (rounds > 1) {
    const middle = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
    servers.forEach(([label], index) =>
      console.log(`${label.padEnd(47)} median of ${rounds} round medians ${middle(medians[index]).toFixed(3)} ms`),
    );
  }
} finally {
  rmSync(folder, { recursive: true, force: true });
}
