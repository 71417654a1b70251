// Drives the staged skill server, which starts the demo host as its worker, with the official MCP client: a client
// that declares elicitation and answers it by script cleans the demo data once (a new scan no longer finds it) and
// is refused once, a clean cancelled while its question waits withdraws the question, and a client without
// elicitation has its clean forwarded unasked. Every call's progress rises strictly. Exits non-zero on any mismatch.
// Usage: node demo-host-client-check.mjs <staged sparrowick-rskill>
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StdioClientTransport } from "@modelcontextprotocol/sdk/client/stdio.js";
import { ElicitRequestSchema } from "@modelcontextprotocol/sdk/types.js";

const [program] = process.argv.slice(2);
const manifest = JSON.parse(
  fs.readFileSync(path.join(path.dirname(program), "sparrowick-rskill.resources", "manifest.json"), "utf8"),
);
// The demo host answers, not the published examples.
const { SPW_RSKILL_VALIDATION: _validation, ...environment } = process.env;

const cleanTitle = "Allow Ruvo to remove files?";
const declinedText = "The user did not allow the clean, so nothing was removed.";
const leftToHostLine = "sparrowick-rskill: clean_up: the agent host cannot prompt; the confirmation is left to the agent host";

/// A connected client over a new server process; `answers` are the elicitation answers, in order, when given:
/// "wait" answers nothing, calls `session.asked` and waits until the server withdraws the question, then calls
/// `session.withdrawn`.
async function connect(name, answers) {
  const transport = new StdioClientTransport({ command: program, args: ["--stdio"], env: environment, stderr: "pipe" });
  const session = { errors: "", questions: [], refusedReports: [] };
  session.waiters = [];
  transport.stderr.on("data", (chunk) => {
    session.errors += chunk;
    session.waiters = session.waiters.filter((waiter) => !waiter());
  });
  const capabilities = answers ? { elicitation: {} } : {};
  const client = new Client({ name, version: "1.0.0" }, { capabilities });
  if (answers) {
    client.setRequestHandler(ElicitRequestSchema, async (request, extra) => {
      session.questions.push(request.params.message);
      const action = answers.shift();
      assert.ok(action, `an unexpected question: ${request.params.message}`);
      if (action === "wait") {
        session.asked();
        if (!extra.signal.aborted) {
          await new Promise((resolve) => extra.signal.addEventListener("abort", resolve, { once: true }));
        }
        session.withdrawn();
        return { action: "cancel" };
      }
      return action === "accept" ? { action, content: {} } : { action };
    });
  }
  // This client handles notifications a turn later than responses: a report that arrives in one read with its
  // call's answer finds the call gone and is refused here, with the notification in the message.
  const refusal = "Received a progress notification for an unknown token: ";
  client.onerror = (error) => {
    if (error.message.startsWith(refusal)) session.refusedReports.push(JSON.parse(error.message.slice(refusal.length)));
  };
  await client.connect(transport);
  session.client = client;
  return session;
}

/// Resolves once the server's standard error holds `line`, which may arrive after the answer it comes before.
function stderrShows(session, line) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no line "${line}" in:\n${session.errors}`)), 30000);
    const found = () => {
      if (!session.errors.includes(line)) return false;
      clearTimeout(timer);
      resolve();
      return true;
    };
    if (!found()) session.waiters.push(found);
  });
}

/// Resolves as `promise` does, or fails after 30 s.
function within(promise, what) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`timed out waiting for ${what}`)), 30000);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

/// Calls a tool with a progress token and checks that the values of its progress notifications rise strictly,
/// those refused for arriving with the answer included; `session.reports` keeps them for the caller.
async function call(session, name, args) {
  const reports = [];
  const result = await session.client.callTool({ name, arguments: args }, undefined, {
    onprogress: (progress) => reports.push(progress),
  });
  await new Promise((resolve) => setImmediate(resolve));
  const refused = session.refusedReports.splice(0);
  session.reports = [...reports, ...refused.map(({ params: { progress, total, message } }) => ({ progress, total, message }))];
  for (let index = 1; index < session.reports.length; ++index) {
    assert.ok(session.reports[index].progress > session.reports[index - 1].progress, `${name}: ${JSON.stringify(session.reports)}`);
  }
  for (const report of session.reports) {
    assert.ok(report.progress >= 0 && (report.total === undefined || report.progress <= report.total), JSON.stringify(report));
  }
  return result;
}

function succeeded(result, kind) {
  assert.equal(result.isError, false, result.content?.[0]?.text);
  assert.equal(result.structuredContent.kind, kind, JSON.stringify(result.structuredContent));
  return result.structuredContent;
}

async function scanJunk(session) {
  const scan = succeeded(await call(session, "scan_junk", {}), "scan");
  assert.ok(session.reports.length > 0, "scan_junk reported no progress");
  return scan;
}

async function topRows(session, scanID) {
  const level = succeeded(await call(session, "browse_scan", { scan_id: scanID }), "level");
  return level.node.children;
}

const elicitingAnswers = ["accept", "wait", "decline"];
const eliciting = await connect("demo-host-check", elicitingAnswers);
const plain = await connect("demo-host-check-without-elicitation");
try {
  const listed = await eliciting.client.listTools();
  assert.deepEqual(
    listed.tools.map((tool) => tool.name),
    manifest.tools.map((tool) => tool.name),
  );
  const cleanUp = listed.tools.find((tool) => tool.name === "clean_up");
  assert.equal(cleanUp.annotations.destructiveHint, true);
  assert.equal(eliciting.client.getServerVersion().version, manifest.version);

  // The demo host has no handler for the status: the worker, past its peer check, answers unavailable.
  const status = await call(eliciting, "get_status", {});
  assert.equal(status.isError, true);
  assert.ok(status.content[0].text.startsWith("[unavailable] "), status.content[0].text);
  await stderrShows(eliciting, "sparrowick-rskill: worker: started pid ");

  // Scan, browse, untick one row, then clean: first without the selection's version, then with it.
  const scan = await scanJunk(eliciting);
  const rows = await topRows(eliciting, scan.scan_id);
  assert.ok(rows.length >= 2, JSON.stringify(rows));
  const [kept, unticked] = [rows[0], rows[rows.length - 1]];
  const selected = succeeded(
    await call(eliciting, "select_items", { scan_id: scan.scan_id, deselect: [unticked.node_id] }),
    "scan",
  );
  const untickedRow = selected.categories.find((row) => row.node_id === unticked.node_id);
  assert.equal(untickedRow.selection, "deselected");
  assert.ok(!selected.confirmation.rows.some((row) => row.node_id === unticked.node_id));

  const stale = await call(eliciting, "clean_up", { scan_id: scan.scan_id });
  assert.equal(stale.isError, true);
  const staleText = stale.content[0].text;
  assert.ok(staleText.startsWith("[selection_changed] "), staleText);
  const version = staleText.match(/selection_version\W+([A-Za-z0-9._:-]+)/)?.[1];
  assert.ok(version, staleText);
  assert.equal(version, selected.confirmation.selection_version);
  assert.deepEqual(eliciting.questions, []);

  const cleaned = succeeded(
    await call(eliciting, "clean_up", { scan_id: scan.scan_id, selection_version: version }),
    "clean",
  );
  assert.equal(eliciting.questions.length, 1);
  const [title, message] = eliciting.questions[0].split("\n\n");
  assert.equal(title, cleanTitle);
  assert.match(message, new RegExp(`^Sparrowick will delete ${kept.title} \\([^)]+\\) from your Mac\\.$`));
  assert.ok(cleaned.freed_bytes > 0, JSON.stringify(cleaned));
  assert.deepEqual(
    cleaned.outcomes.map((outcome) => outcome.title),
    [kept.title],
  );

  // The clean sticks: a new scan no longer finds what it removed.
  const again = await scanJunk(eliciting);
  assert.equal(again.total_size_bytes, scan.total_size_bytes - cleaned.freed_bytes);
  const keptAgain = again.categories.find((row) => row.node_id === kept.node_id);
  assert.ok(!keptAgain || keptAgain.size_bytes === 0, JSON.stringify(keptAgain));

  // Arguments too large for the bridge are the caller's invalid input: the worker and its scans stay.
  const huge = await call(eliciting, "browse_scan", { scan_id: again.scan_id, node_id: "x".repeat(4 * 1024 * 1024) });
  assert.equal(huge.isError, true);
  assert.ok(huge.content[0].text.startsWith("[invalid_input] Invalid arguments: "), huge.content[0].text.slice(0, 300));
  const againRows = await topRows(eliciting, again.scan_id);
  assert.ok(!againRows.some((row) => row.node_id === kept.node_id && row.size_bytes > 0), JSON.stringify(againRows));
  assert.ok(!eliciting.errors.includes("terminated mid-call"), eliciting.errors);

  // A clean cancelled while its question waits is refused and withdraws its question: the agent host stops asking.
  const againArguments = { scan_id: again.scan_id, selection_version: again.confirmation.selection_version };
  const asked = new Promise((resolve) => (eliciting.asked = resolve));
  const withdrawn = new Promise((resolve) => (eliciting.withdrawn = resolve));
  const cancelling = new AbortController();
  const cancelled = eliciting.client.callTool({ name: "clean_up", arguments: againArguments }, undefined, {
    signal: cancelling.signal,
  });
  await within(asked, "the cancelled clean's question");
  cancelling.abort("the user moved on");
  await assert.rejects(cancelled);
  await within(withdrawn, "the withdrawal of the cancelled clean's question");
  assert.equal(eliciting.questions.length, 2);
  assert.ok(eliciting.questions[1].startsWith(`${cleanTitle}\n\n`), eliciting.questions[1]);
  assert.deepEqual(await topRows(eliciting, again.scan_id), againRows);

  // A second clean that the user declines removes nothing.
  const declined = await call(eliciting, "clean_up", againArguments);
  assert.equal(eliciting.questions.length, 3);
  assert.ok(eliciting.questions[2].startsWith(`${cleanTitle}\n\n`), eliciting.questions[2]);
  assert.equal(declined.isError, true);
  assert.ok(declined.content[0].text.includes(declinedText), declined.content[0].text);
  assert.deepEqual(await topRows(eliciting, again.scan_id), againRows);
  assert.deepEqual(elicitingAnswers, []);

  // A scan narrowed to an app that has nothing there says so and selects nothing of the other apps.
  const unknownApp = await call(plain, "scan_junk", { groups: ["user_caches"], apps: ["Nonexistent App"] });
  assert.equal(unknownApp.isError, false, unknownApp.content[0].text);
  assert.ok(
    unknownApp.content[0].text.includes(
      '"Nonexistent App" \u2014 not found in the scanned groups: it has nothing there, or is not on this Mac.',
    ),
    unknownApp.content[0].text,
  );
  assert.equal(unknownApp.structuredContent.selected_size_bytes ?? 0, 0, JSON.stringify(unknownApp.structuredContent));

  // A login item that is not there is not removed, and the answer says so.
  const missing = await call(plain, "remove_performance_items", { items: ["login.does.not.exist"] });
  const missingText = missing.content[0].text;
  assert.ok(missingText.includes("Removed 0 of 1 login items."), missingText);
  assert.ok(missingText.split("\n").some((line) => line.endsWith(": not found")), missingText);

  // Without elicitation the agent host confirms, as the tool declares: the clean goes ahead unasked.
  const plainScan = await scanJunk(plain);
  succeeded(
    await call(plain, "clean_up", {
      scan_id: plainScan.scan_id,
      selection_version: plainScan.confirmation.selection_version,
    }),
    "clean",
  );
  await stderrShows(plain, leftToHostLine);
  await stderrShows(plain, "sparrowick-rskill: worker: started pid ");
} catch (error) {
  process.stderr.write(`The servers' standard error:\n${eliciting.errors}${plain.errors}`);
  throw error;
} finally {
  await eliciting.client.close();
  await plain.client.close();
}
