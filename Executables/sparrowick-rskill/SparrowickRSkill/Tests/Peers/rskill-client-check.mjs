// Drives sparrowick-rskill in validation mode with the official MCP client, from a staged skill bundle whose
// manifest is the program's own template filled in. Exits non-zero on any mismatch.
// Usage: node rskill-client-check.mjs <program> <select_items example document>
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StdioClientTransport } from "@modelcontextprotocol/sdk/client/stdio.js";

const [program, selectExample] = process.argv.slice(2);
const stage = fs.mkdtempSync(path.join(os.tmpdir(), "rskill-peer-"));
const staged = path.join(stage, "sparrowick-rskill");
fs.copyFileSync(program, staged);
fs.chmodSync(staged, 0o755);
const manifestText = execFileSync(staged, ["manifest", "template"], { encoding: "utf8" })
  .replaceAll("SPW_RSKILL_BUNDLE_IDENTIFIER", "com.example.app.RSkill")
  .replaceAll("SPW_RSKILL_HOST_BUNDLE_IDENTIFIER", "com.example.app")
  .replaceAll("SPW_RSKILL_VERSION", "1.0.0");
fs.mkdirSync(path.join(stage, "sparrowick-rskill.resources"));
fs.writeFileSync(path.join(stage, "sparrowick-rskill.resources", "manifest.json"), manifestText);
const manifest = JSON.parse(manifestText);

try {
  const transport = new StdioClientTransport({
    command: staged,
    args: ["--stdio"],
    env: { ...process.env, SPW_RSKILL_VALIDATION: "1" },
    stderr: "inherit",
  });
  const client = new Client({ name: "rskill-peer-check", version: "1.0.0" });
  // This client handles notifications a turn later than responses: a report that arrives in one read with its
  // call's answer finds the call gone and is refused here, with the notification in the message.
  const refusedReports = [];
  const refusal = "Received a progress notification for an unknown token: ";
  client.onerror = (error) => {
    if (error.message.startsWith(refusal)) refusedReports.push(JSON.parse(error.message.slice(refusal.length)));
  };
  await client.connect(transport);

  const listed = await client.listTools();
  assert.deepEqual(
    listed.tools.map((tool) => tool.name),
    manifest.tools.map((tool) => tool.name),
  );
  for (const tool of listed.tools) {
    const declared = manifest.tools.find((entry) => entry.name === tool.name);
    assert.equal(tool.title, declared.title);
    assert.deepEqual(tool.outputSchema, declared.outputSchema);
    assert.deepEqual(tool.annotations, declared.annotations);
  }

  const select = await client.callTool({
    name: "select_items",
    arguments: manifest.validation.exampleArguments.select_items,
  });
  assert.deepEqual(select.content, [
    { type: "text", text: "Example selection: one row unticked. Nothing on this Mac changed." },
  ]);
  assert.deepEqual(select.structuredContent, JSON.parse(fs.readFileSync(selectExample, "utf8")));
  assert.equal(select.isError, false);

  const reports = [];
  const scan = await client.callTool({ name: "scan_junk", arguments: {} }, undefined, {
    onprogress: (progress) => reports.push(progress),
  });
  assert.equal(scan.isError, false);
  await new Promise((resolve) => setImmediate(resolve));
  const seen = [
    ...reports,
    ...refusedReports.map(({ params: { progress, total, message } }) => ({ progress, total, message })),
  ].map((report) => JSON.parse(JSON.stringify(report)));
  assert.deepEqual(seen, [{ progress: 1, total: 1 }]);

  const unknown = await client.callTool({ name: "nope", arguments: {} });
  assert.equal(unknown.isError, true);
  assert.ok(unknown.content[0].text.startsWith("[invalid_input] "), unknown.content[0].text);
  assert.equal("structuredContent" in unknown, false);

  await client.close();
} finally {
  fs.rmSync(stage, { recursive: true, force: true });
}
