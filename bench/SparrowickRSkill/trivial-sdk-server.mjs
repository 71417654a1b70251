// The reference beside the skill server: a stdio MCP server written with the official TypeScript SDK whose one tool,
// get_performance, answers a fixed text at once.
import { McpServer } from "@modelcontextprotocol/sdk/server/mcp.js";
import { StdioServerTransport } from "@modelcontextprotocol/sdk/server/stdio.js";

const server = new McpServer({ name: "trivial-sdk-server", version: "1.0.0" });
server.tool("get_performance", "Answers a fixed text.", async () => ({
  content: [{ type: "text", text: "Maintenance tasks, login items and background items." }],
}));
await server.connect(new StdioServerTransport());
