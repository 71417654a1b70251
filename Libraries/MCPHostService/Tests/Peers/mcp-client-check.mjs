// Drives the stdio fixture server with the official MCP client and checks what it sees. Exits non-zero on any
// mismatch. Usage: node mcp-client-check.mjs <fixture program>
import assert from "node:assert/strict";
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StdioClientTransport } from "@modelcontextprotocol/sdk/client/stdio.js";

const [command] = process.argv.slice(2);
// The whole environment, so that sanitizer settings reach the server.
const transport = new StdioClientTransport({ command, args: [], env: process.env, stderr: "inherit" });
const client = new Client({ name: "peer-check", version: "1.0.0" });
// The client reports what it refuses here (a malformed message, a report for an unknown call) and goes on.
const refusals = [];
client.onerror = (error) => refusals.push(error.message);
await client.connect(transport);

assert.deepEqual(client.getServerVersion(), { name: "sparrowick-fixture", version: "1.2.3" });
assert.equal(client.getInstructions(), "Scan before you clean.");
assert.deepEqual(client.getServerCapabilities(), { tools: { listChanged: false } });

const listed = await client.listTools();
assert.equal("nextCursor" in listed, false);
assert.deepEqual(
  listed.tools.map((tool) => [tool.name, tool.annotations]),
  [
    ["get_status", { readOnlyHint: true, destructiveHint: false }],
    ["scan_junk", { readOnlyHint: false, destructiveHint: false }],
    ["clean_up", { readOnlyHint: false, destructiveHint: true }],
    ["release_scan", { readOnlyHint: true, destructiveHint: false }],
  ],
);
for (const tool of listed.tools) {
  assert.equal(tool.inputSchema.type, "object");
  for (const key of ["title", "outputSchema"]) {
    assert.equal(key in tool, false, `${tool.name} has ${key}`);
  }
}

// The scan answers only once "release_scan" is called, after its three reports have been taken: this client hands
// notifications on a turn later than responses, and so drops reports that arrive in one read with the response.
const reports = [];
let threeReports;
const reported = new Promise((resolve) => (threeReports = resolve));
const scanning = client.callTool({ name: "scan_junk", arguments: {} }, undefined, {
  onprogress: (progress) => {
    reports.push(progress);
    if (reports.length === 3) threeReports();
  },
});
await reported;
const release = await client.callTool({ name: "release_scan" });
assert.deepEqual(release.content, [{ type: "text", text: "Released." }]);
const scan = await scanning;
assert.deepEqual(reports, [
  { progress: 0.5, total: 1 },
  { progress: 0.5, total: 1 },
  { progress: 0.75, total: 1, message: "half" },
]);
assert.deepEqual(scan.content, [{ type: "text", text: "Found 3 items." }]);
assert.deepEqual(scan.structuredContent, { kind: "scan", item_count: 3 });
assert.equal(scan.isError, false);

const status = await client.callTool({ name: "get_status" });
assert.deepEqual(status.structuredContent, { status: "ready" });

const clean = await client.callTool({ name: "clean_up", arguments: { scan_id: "S1" } });
assert.deepEqual(clean.content, [{ type: "text", text: "Nothing selected." }]);
assert.equal("structuredContent" in clean, false);
assert.equal(clean.isError, true);

const unknown = await client.callTool({ name: "nope", arguments: {} });
assert.deepEqual(unknown.content, [{ type: "text", text: "Unknown tool nope." }]);
assert.equal(unknown.isError, true);

for (const result of [scan, release, status, clean, unknown]) {
  assert.equal("code" in result, false);
  assert.equal("displayText" in result, false);
  assert.equal(JSON.stringify(result).includes("Not for the wire"), false);
}

await client.ping();
assert.deepEqual(refusals, []);
await client.close();
console.log("peer check passed");
