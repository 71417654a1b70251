// The reference beside the skill server: a stdio MCP server written with the official TypeScript SDK whose one tool,
// get_performance, answers a fixed text at once, or, when RUVO_BENCH_RESULT names a file, the tool result it holds
// (the skill server's own answer, so that the client reads the same bytes from both).
import { McpServer } from "@modelcontextprotocol/sdk/server/mcp.js";
import { StdioServerTransport } from "@modelcontextprotocol/sdk/server/stdio.js";
import { readFileSync } from "node:fs";

const stored = process.env.RUVO_BENCH_RESULT;
const result = stored
  ? JSON.parse(readFileSync(stored, "utf8"))
  : { content: [{ type: "text", text: "Maintenance tasks, login items and background items." }] };
const server = new McpServer({ name: "trivial-sdk-server", version: "1.0.0" });
server.tool("get_performance", "Answers a fixed result.", async () => structuredClone(result));
await server.connect(new StdioServerTransport());
