// Checks the skill host's cleanup goldens with outside tools: every "skill_<kind>_*.json" document, and every
// "battery_*.json" document of the battery tool, validates against its result schema, and every results table (the
// "skill_card_*.md" files and each <display> block of the answer texts) parses as one Markdown table whose body
// rows have four cells, however hostile the titles.
// Usage: node cleanup-documents-check.mjs <golden folder> <schema folder>
import Ajv2020 from "ajv/dist/2020.js";
import addFormats from "ajv-formats";
import MarkdownIt from "markdown-it";
import fs from "node:fs";
import path from "node:path";

const [golden, schemas] = process.argv.slice(2);
const ajv = new Ajv2020({ allErrors: true, strict: true });
addFormats(ajv);
const validators = new Map();
const markdown = new MarkdownIt();
let failures = 0;
let checked = 0;

function fail(file, message) {
    failures += 1;
    console.error(`${file}: ${message}`);
}

function validator(kind) {
    if (!validators.has(kind)) {
        const file = path.join(schemas, `ResultSchemaV2.${kind}.schema.json`);
        validators.set(kind, ajv.compile(JSON.parse(fs.readFileSync(file, "utf8"))));
    }
    return validators.get(kind);
}

function checkTable(file, text) {
    const lines = text.split("\n").filter((line) => line.startsWith("|"));
    const tokens = markdown.parse(text, {});
    const tables = tokens.filter((token) => token.type === "table_open").length;
    const bodyRows = tokens.filter((token) => token.type === "tr_open").length - 1;
    if (tables !== 1) {
        return fail(file, `${tables} tables`);
    }
    if (bodyRows !== lines.length - 2) {
        return fail(file, `${bodyRows} body rows for ${lines.length - 2} row lines`);
    }
    // Cells keep their columns only when every title's pipes were escaped: the mark, the size and the selected
    // size must each stand in their own column.
    const size = /^[\d.,]+ (B|bytes?|KB|MB|GB|TB)$/;
    let cells = [];
    let row = 0;
    let inCell = false;
    for (const token of tokens) {
        if (token.type === "tr_open") {
            cells = [];
        } else if (token.type === "td_open" || token.type === "th_open") {
            inCell = true;
            cells.push("");
        } else if (token.type === "td_close" || token.type === "th_close") {
            inCell = false;
        } else if (token.type === "inline" && inCell) {
            cells[cells.length - 1] = token.children.map((child) => child.content).join("");
        } else if (token.type === "tr_close") {
            row += 1;
            if (row === 1) {
                continue;
            }
            const [mark, , bytes, selected] = cells;
            if (cells.length !== 4 || !["\u2611", "\u25D0", "\u2610", ""].includes(mark) || !size.test(bytes) ||
                !(selected === "" || selected === "\u2014" || size.test(selected))) {
                fail(file, `row ${row} reads as ${JSON.stringify(cells)}`);
            }
        }
    }
    checked += 1;
}

for (const name of fs.readdirSync(golden).sort()) {
    const file = path.join(golden, name);
    const document = /^skill_(scan|level|clean|select)_.*\.json$/.exec(name) ?? /^(battery)_.*\.json$/.exec(name);
    if (document) {
        const kind = document[1] === "select" ? "scan" : document[1];
        const validate = validator(kind);
        if (!validate(JSON.parse(fs.readFileSync(file, "utf8")))) {
            fail(name, ajv.errorsText(validate.errors));
        }
        checked += 1;
    } else if (/^skill_card_.*\.md$/.test(name)) {
        checkTable(name, fs.readFileSync(file, "utf8"));
    } else if (/^skill_.*\.txt$/.test(name)) {
        const text = fs.readFileSync(file, "utf8");
        for (const match of text.matchAll(/<display>\n([\s\S]*?)\n<\/display>/g)) {
            checkTable(name, match[1]);
        }
    }
}
if (checked === 0) {
    fail(golden, "nothing to check");
}
console.log(`${checked} checked, ${failures} failures`);
process.exit(failures === 0 ? 0 : 1);
