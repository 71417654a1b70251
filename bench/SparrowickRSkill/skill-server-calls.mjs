// Sequential tool calls through the official MCP client: 1,000 calls of get_performance (every list), each awaited
// before the next, against the staged skill server (its demo-host worker answering) and, in the same run, against a
// trivial server written with the official SDK. Prints the median, the 90th percentile and the mean per call. With
// a number of rounds, the two run that many times in alternating order (the second to start tends to do better),
// and the medians of the rounds' medians close the output.
// Usage: node skill-server-calls.mjs <staged sparrowick-rskill> <trivial-sdk-server.mjs> [rounds]
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StdioClientTransport } from "@modelcontextprotocol/sdk/client/stdio.js";

const [skillServer, sdkServer, roundsArgument] = process.argv.slice(2);
const rounds = Number(roundsArgument ?? 1);
const calls = 1000;
const warmUp = 50;
// The demo host answers, not the published examples.
const { SPW_RSKILL_VALIDATION: _validation, ...environment } = process.env;

async function measure(label, command, args) {
  const transport = new StdioClientTransport({ command, args, env: environment, stderr: "ignore" });
  const client = new Client({ name: "skill-server-bench", version: "1.0.0" });
  await client.connect(transport);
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
      `${label.padEnd(44)} median ${at(0.5).toFixed(3)} ms  p90 ${at(0.9).toFixed(3)} ms  mean ${mean.toFixed(3)} ms  (${calls} calls)`,
    );
    return at(0.5);
  } finally {
    await client.close();
  }
}

const servers = [
  ["SkillServer/get_performance/sequential", skillServer, ["--stdio"]],
  ["TrivialSDKServer/get_performance/sequential", process.execPath, [sdkServer]],
];
const medians = servers.map(() => []);
for (let round = 0; round < rounds; ++round) {
  const order = round % 2 === 0 ? [0, 1] : [1, 0];
  for (const index of order) {
    medians[index].push(await measure(...servers[index]));
  }
}
if (rounds > 1) {
  const middle = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
  servers.forEach(([label], index) =>
    console.log(`${label.padEnd(44)} median of ${rounds} round medians ${middle(medians[index]).toFixed(3)} ms`),
  );
}
