// Drives the staged skill server, which starts the demo host as its worker, as a careless or hostile agent host
// would: with the official MCP client, arguments too large for the bridge, arguments nested too deeply and a huge
// app name; over raw stdio, a worker stopped (SIGSTOP) with a call in flight and then the input closed, SIGTERM
// sent or the reader of the output closed, and a call in flight with the input closed at once. Every case ends with
// no process left behind. Exits non-zero on any mismatch.
// Usage: node demo-host-hostile-client-check.mjs <staged sparrowick-rskill>
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import fs from "node:fs";
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StdioClientTransport } from "@modelcontextprotocol/sdk/client/stdio.js";

const [program] = process.argv.slice(2);
// The demo host answers, not the published examples.
const { SPW_RSKILL_VALIDATION: _validation, ...environment } = process.env;

const workers = new Set();
const noteWorkers = (errors) => {
  for (const [, pid] of errors.matchAll(/worker: started pid (\d+)/g)) workers.add(Number(pid));
};

/// Resolves once `predicate` holds, polled every 20 ms.
function until(predicate, what, milliseconds = 30000) {
  return new Promise((resolve, reject) => {
    const started = Date.now();
    const check = () => {
      const value = predicate();
      if (value) return resolve(value);
      if (Date.now() - started > milliseconds) return reject(new Error(`timed out waiting for ${what}`));
      setTimeout(check, 20);
    };
    check();
  });
}

function threadStates(pid) {
  try {
    return fs.readdirSync(`/proc/${pid}/task`).map((task) => {
      const stat = fs.readFileSync(`/proc/${pid}/task/${task}/stat`, "utf8");
      return stat.slice(stat.lastIndexOf(")") + 2, stat.lastIndexOf(")") + 3);
    });
  } catch {
    return [];
  }
}
const isStopped = (pid) => threadStates(pid).length > 0 && threadStates(pid).every((state) => state === "T");
const isGone = (pid) => !fs.existsSync(`/proc/${pid}`);

/// A server process spoken to in raw JSON-RPC lines.
function rawServer() {
  const child = spawn(program, ["--stdio"], { env: environment, stdio: ["pipe", "pipe", "pipe"] });
  const session = { child, errors: "", answers: new Map(), exit: null };
  child.stderr.on("data", (chunk) => {
    session.errors += chunk;
    noteWorkers(session.errors);
  });
  let buffer = "";
  child.stdout.on("data", (chunk) => {
    buffer += chunk;
    for (let end; (end = buffer.indexOf("\n")) >= 0; buffer = buffer.slice(end + 1)) {
      const message = JSON.parse(buffer.slice(0, end));
      if (message.id !== undefined) session.answers.set(message.id, message);
    }
  });
  child.on("exit", (code, signal) => (session.exit = { code, signal, at: Date.now() }));
  child.stdin.on("error", () => {});
  session.send = (message) => child.stdin.write(JSON.stringify({ jsonrpc: "2.0", ...message }) + "\n");
  session.call = (id, name, args) => session.send({ id, method: "tools/call", params: { name, arguments: args } });
  session.answer = (id) => session.answers.get(id);
  session.worker = () => Number([...session.errors.matchAll(/worker: started pid (\d+)/g)].at(-1)?.[1]);
  session.send({
    id: 0,
    method: "initialize",
    params: { protocolVersion: "2025-06-18", capabilities: {}, clientInfo: { name: "hostile", version: "1" } },
  });
  session.send({ method: "notifications/initialized" });
  return session;
}

const slowIDs = Array.from({ length: 12 }, (_, index) => `login.slow.${index}.${"y".repeat(60 * 1024)}`);
const pause = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

/// A raw server whose worker is stopped (SIGSTOP) just after it received a call: a removal of large ids (which
/// takes the worker a while to read and answer) is sent and the worker stopped once the call is forwarded; when
/// the worker served it before it stopped, it goes on and the next call tries again.
async function frozenWorkerWithACallInFlight() {
  const session = rawServer();
  session.call(1, "scan_junk", {});
  await until(() => session.answer(1), "the first scan");
  const worker = session.worker();
  assert.ok(worker > 0, session.errors);
  for (let id = 2; id < 40; ++id) {
    const forwarded = [...session.errors.matchAll(/bridge: invoke (\S+) forwarded to the worker/g)].length;
    session.call(id, "remove_performance_items", { items: slowIDs });
    const request = await until(
      () => [...session.errors.matchAll(/bridge: invoke (\S+) forwarded to the worker/g)][forwarded]?.[1],
      "the call to reach the worker",
    );
    process.kill(worker, "SIGSTOP");
    await until(() => isStopped(worker), "the worker to stop");
    await pause(50); // for what it wrote before it stopped
    if (!session.errors.includes(`invoke ${request} served`) && !session.answer(id)) {
      return { session, worker, id };
    }
    process.kill(worker, "SIGCONT");
    await until(() => session.answer(id), "the call served before the stop");
  }
  throw new Error(`the worker always served its call before it stopped:\n${session.errors}`);
}

async function endsWithin(session, worker, from, limit, what) {
  await until(() => session.exit, `${what}: the server's end`, 20000);
  assert.ok(session.exit.at - from < limit, `${what}: ended after ${session.exit.at - from} ms\n${session.errors}`);
  await until(() => isGone(worker), `${what}: the worker's end`, 5000);
}

const huge = "x".repeat(60 * 1024);
const nested = (levels) => {
  let value = [];
  for (let level = 2; level < levels; ++level) value = [value];
  return { apps: value }; // the arguments object is one level, its arrays the others
};

const official = new StdioClientTransport({ command: program, args: ["--stdio"], env: environment, stderr: "pipe" });
let officialErrors = "";
official.stderr.on("data", (chunk) => {
  officialErrors += chunk;
  noteWorkers(officialErrors);
});
const client = new Client({ name: "demo-host-hostile-check", version: "1.0.0" }, { capabilities: {} });
try {
  await client.connect(official);
  const scan = await client.callTool({ name: "scan_junk", arguments: {} });
  assert.equal(scan.isError, false, scan.content[0].text);

  // 50 ids of 60 kB: the answer would repeat them past what the bridge carries. One clear error, and the calls
  // after it are served.
  const ids = Array.from({ length: 50 }, (_, index) => `login.${index}.${huge}`);
  const tooLarge = await client.callTool({ name: "remove_performance_items", arguments: { items: ids } });
  assert.equal(tooLarge.isError, true);
  assert.match(tooLarge.content[0].text, /^\[invalid_input\] Invalid arguments: they are too large to send to Sparrowick \(\d+ bytes encoded, at most 1048576\)/);
  const fewer = await client.callTool({ name: "remove_performance_items", arguments: { items: ids.slice(0, 12) } });
  const fewerText = fewer.content[0].text;
  assert.ok(fewerText.includes("Removed 0 of 12 login items."), fewerText.slice(0, 500));
  // No id is quoted whole, in the text or the document.
  const fewerAll = fewerText + JSON.stringify(fewer.structuredContent ?? {});
  assert.ok(fewerAll.length < 40000 && !fewerAll.includes("x".repeat(300)), `${fewerAll.length} characters`);
  const after = await client.callTool({ name: "scan_junk", arguments: {} });
  assert.equal(after.isError, false, after.content[0].text);

  // A 500 kB app name is quoted back as its first 256 characters and an ellipsis.
  const name = "N".repeat(500 * 1024);
  const named = await client.callTool({ name: "scan_junk", arguments: { groups: ["user_caches"], apps: [name] } });
  const namedText = named.content[0].text;
  assert.ok(namedText.includes(`"${"N".repeat(256)}\u2026"`), namedText.slice(0, 500));
  assert.ok(!namedText.includes("N".repeat(257)) && namedText.length < 20000, `${namedText.length} characters`);
  assert.ok(!JSON.stringify(named.structuredContent ?? {}).includes("N".repeat(257)));

  // Arguments nested past the reader's 512 levels (the message and its params add two) are refused by the
  // request's id; within them the call is answered.
  // (The client itself cannot write 10,000 levels: that row goes over raw stdio below.)
  for (const [levels, refused] of [[510, false], [511, true], [512, true]]) {
    try {
      const answer = await client.callTool({ name: "scan_junk", arguments: nested(levels) });
      assert.ok(!refused, `${levels} levels answered: ${answer.content?.[0]?.text}`);
    } catch (error) {
      assert.ok(refused, `${levels} levels: ${error}`);
      assert.equal(error.code, -32600, `${levels} levels: ${error}`);
      assert.match(error.message, /nested more than 512 levels deep/);
    }
  }
  const still = await client.callTool({ name: "scan_junk", arguments: {} });
  assert.equal(still.isError, false, still.content[0].text);
} catch (error) {
  process.stderr.write(`The server's standard error:\n${officialErrors.slice(0, 20000)}`);
  throw error;
} finally {
  const server = official.pid;
  await client.close();
  if (server) await until(() => isGone(server), "the official client's server to end", 10000);
}

// Arguments nested 10,000 levels, as raw text: refused by the request's id, and the next call is answered.
{
  const session = rawServer();
  const depth = 10000 - 1;
  session.child.stdin.write(
    `{"jsonrpc":"2.0","id":7,"method":"tools/call","params":{"name":"scan_junk","arguments":{"apps":` +
      "[".repeat(depth) + "]".repeat(depth) + "}}}\n",
  );
  await until(() => session.answer(7), "the answer to the deep call");
  assert.equal(session.answer(7).error?.code, -32600, JSON.stringify(session.answer(7)));
  assert.match(session.answer(7).error.message, /nested more than 512 levels deep/);
  session.call(8, "scan_junk", {});
  await until(() => session.answer(8), "the call after it");
  assert.equal(session.answer(8).result?.isError, false, JSON.stringify(session.answer(8)).slice(0, 500));
  session.child.stdin.end();
  await until(() => session.exit, "the server's end");
}

// A worker stopped with a call in flight: once the input closes, the server and its worker are gone within a few
// seconds, and the call is not answered.
{
  const { session, worker, id } = await frozenWorkerWithACallInFlight();
  const closed = Date.now();
  session.child.stdin.end();
  await endsWithin(session, worker, closed, 8000, "input closed");
  assert.equal(session.answer(id), undefined, session.errors);
  assert.equal(session.exit.code, 0, session.errors);
}

// The same, ended by SIGTERM.
{
  const { session, worker, id } = await frozenWorkerWithACallInFlight();
  const terminated = Date.now();
  session.child.kill("SIGTERM");
  await endsWithin(session, worker, terminated, 8000, "SIGTERM");
  assert.equal(session.answer(id), undefined, session.errors);
}

// The same, with the reader of the server's output closed and its input left open: the next write fails, and the
// server takes that as the host gone instead of dying of SIGPIPE with its worker left stopped.
{
  const { session, worker } = await frozenWorkerWithACallInFlight();
  session.child.stdout.destroy();
  session.send({ id: 1000, method: "ping" });
  await until(() => session.exit, "output closed: the server's end", 30000);
  await until(() => isGone(worker), "output closed: the worker's end", 30000);
  assert.deepEqual(session.exit, { ...session.exit, code: 0, signal: null }, session.errors);
  session.child.stdin.end();
}

// A live worker keeps its call: the input closed right after the call, the call is answered, then all ends.
{
  const session = rawServer();
  session.call(1, "scan_junk", {});
  session.child.stdin.end();
  await until(() => session.exit, "the server's end");
  const answer = session.answer(1);
  assert.ok(answer?.result && answer.result.isError === false, JSON.stringify(answer) + session.errors);
  const worker = session.worker();
  assert.ok(worker > 0, session.errors);
  await until(() => isGone(worker), "the worker's end", 5000);
}

for (const pid of workers) {
  await until(() => isGone(pid), `worker ${pid} to be gone`, 5000);
}
