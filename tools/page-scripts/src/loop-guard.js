// The loop guard of the live examples, bundled into pages/assets/loop-guard.js:
// rewrites the scripts of an example's code, as it is about to run, so that
// every loop calls a check at the top of each turn. The lesson kit
// (pages/assets/lesson.js) defines that check inside the result frame and
// loads this bundle only when an example that runs scripts has a loop.
//
// acorn, not loop-protect: loop-protect is a Babel plugin, and Babel's
// standalone build is 3.1 MB, a whole compiler that prints the code anew;
// loaded and used once in the view, it cost the shared web process about
// 20 MiB. This bundle is 124 KiB and cost about 1 MiB: acorn only finds the
// loops, and the checks are spliced into the learner's text, which stays
// as written around them (its lines included).
import {parse} from "acorn";

const LOOPS = new Set(["ForStatement", "ForInStatement", "ForOfStatement", "WhileStatement", "DoWhileStatement"]);

// Every loop of the syntax tree under `node`, in no particular order.
function loopsIn(node, found) {
    if (LOOPS.has(node.type)) found.push(node);
    for (const key of Object.keys(node)) {
        const value = node[key];
        if (!value || typeof value !== "object") continue;
        for (const child of Array.isArray(value) ? value : [value]) {
            if (child && typeof child.type === "string") loopsIn(child, found);
        }
    }
    return found;
}

// `code` with a call of `check` at the top of every loop's body (a body
// that is no block becomes one), or null when it holds no loop or does not
// parse: then it runs as written, and the browser reports its error.
export function guardCode(code, check, {module = false, handler = false} = {}) {
    let tree;
    try {
        tree = parse(code, {
            ecmaVersion: "latest",
            sourceType: module ? "module" : "script",
            // An event handler attribute is the body of a function.
            allowReturnOutsideFunction: handler,
        });
    } catch (error) {
        return null;
    }
    const call = check + "();";
    const edits = [];  // [position, text]
    for (const loop of loopsIn(tree, [])) {
        const body = loop.body;
        if (body.type === "BlockStatement") {
            edits.push([body.start + 1, call]);
        } else {
            edits.push([body.start, "{" + call], [body.end, "}"]);
        }
    }
    if (!edits.length) return null;
    // From the end, so that every position still holds; the sort is stable.
    edits.sort((a, b) => b[0] - a[0]);
    let guarded = code;
    for (const [at, text] of edits) guarded = guarded.slice(0, at) + text + guarded.slice(at);
    return guarded;
}

// --- Where the scripts are in an example's HTML -------------------------

// Elements whose content is text up to their end tag, as the frame (which
// runs scripts) parses them.
const TEXT_ONLY = new Set(["style", "xmp", "iframe", "noembed", "noframes", "noscript", "textarea", "title"]);

const JAVASCRIPT_TYPES = new Set(["", "module", "text/javascript", "application/javascript", "text/ecmascript",
    "application/ecmascript", "application/x-javascript", "application/x-ecmascript", "text/jscript",
    "text/livescript", "text/x-javascript", "text/x-ecmascript", "text/javascript1.0", "text/javascript1.1",
    "text/javascript1.2", "text/javascript1.3", "text/javascript1.4", "text/javascript1.5"]);

// The start and end of the next `</name` that closes an element, or -1.
function endTag(html, name, from) {
    const pattern = new RegExp("</" + name + "[\\s/>]", "ig");
    pattern.lastIndex = from;
    const match = pattern.exec(html);
    return match ? match.index : -1;
}

// The attributes of the start tag whose name ends at `at`: each with its
// name (lower case) and the place of its value (quotes included), and where
// the tag ends.
function attributesAt(html, at) {
    const attributes = [];
    let i = at;
    for (;;) {
        while (i < html.length && /[\s/]/.test(html[i])) i += 1;
        if (i >= html.length) return {attributes, end: html.length};
        if (html[i] === ">") return {attributes, end: i + 1};
        const nameStart = i;
        i += 1;  // a name may start with "="
        while (i < html.length && !/[\s/>=]/.test(html[i])) i += 1;
        const attribute = {name: html.slice(nameStart, i).toLowerCase(), start: -1, end: -1};
        attributes.push(attribute);
        let j = i;
        while (j < html.length && /\s/.test(html[j])) j += 1;
        if (html[j] !== "=") continue;
        j += 1;
        while (j < html.length && /\s/.test(html[j])) j += 1;
        attribute.start = j;
        if (html[j] === '"' || html[j] === "'") {
            const close = html.indexOf(html[j], j + 1);
            j = close < 0 ? html.length : close + 1;
        } else {
            while (j < html.length && !/[\s>]/.test(html[j])) j += 1;
        }
        attribute.end = j;
        i = j;
    }
}

const TAG = /<(\/?)([a-zA-Z][^\s/>]*)/y;

// The inline scripts and event handler attributes of `html`, in the order
// they come: {kind: "script", start, end, module} for a script's text,
// {kind: "handler", start, end} for an attribute's value, quotes included.
function scriptsIn(html) {
    const found = [];
    let i = 0;
    while ((i = html.indexOf("<", i)) >= 0) {
        if (html.startsWith("<!--", i)) {
            const close = /--!?>/g;
            close.lastIndex = i + 4;
            if (/^-?>/.test(html.slice(i + 4, i + 6))) {
                i += 4;
                continue;
            }
            const match = close.exec(html);
            if (!match) break;
            i = match.index + match[0].length;
            continue;
        }
        TAG.lastIndex = i;
        const tag = TAG.exec(html);
        if (!tag) {
            // A doctype or a bogus comment, up to its ">"; or a lone "<".
            if (/[!?/]/.test(html[i + 1] || "")) {
                i = html.indexOf(">", i);
                if (i < 0) break;
            }
            i += 1;
            continue;
        }
        const name = tag[2].toLowerCase();
        const {attributes, end} = attributesAt(html, i + tag[0].length);
        i = end;
        if (tag[1]) continue;
        for (const attribute of attributes) {
            if (/^on[a-z]+$/.test(attribute.name) && attribute.start >= 0) {
                found.push({kind: "handler", start: attribute.start, end: attribute.end});
            }
        }
        if (name === "plaintext") break;
        if (name === "script") {
            const close = endTag(html, "script", end);
            const stop = close < 0 ? html.length : close;
            const value = (attribute) => {
                const a = attributes.find((b) => b.name === attribute);
                return !a ? null : a.start < 0 ? "" : html.slice(a.start, a.end).replace(/^["']|["']$/g, "");
            };
            const type = (value("type") || "").trim().toLowerCase();
            if (value("src") === null && JAVASCRIPT_TYPES.has(type)) {
                found.push({kind: "script", start: end, end: stop, module: type === "module"});
            }
            i = stop;
        } else if (TEXT_ONLY.has(name)) {
            const close = endTag(html, name, end);
            i = close < 0 ? html.length : close;
        }
    }
    return found;
}

// The script elements of `node` in document order, those inside templates
// too (a template's copies run).
function scriptElements(node, found) {
    for (const element of node.querySelectorAll("script, template")) {
        if (element.localName === "template") scriptElements(element.content, found);
        else found.push(element);
    }
    return found;
}

const CHARACTER_REFERENCES = {amp: "&", quot: '"', apos: "'", lt: "<", gt: ">", nbsp: "\u00a0"};

// An attribute's value as the browser reads it, or null for one with a
// character reference this does not know.
function attributeText(raw) {
    const quoted = /^["']/.test(raw);
    const inner = quoted ? raw.slice(1, raw.endsWith(raw[0]) && raw.length > 1 ? -1 : undefined) : raw;
    let unknown = false;
    const text = inner.replace(/&(#[xX][0-9a-fA-F]+|#[0-9]+|[a-zA-Z]+);?/g, (whole, reference) => {
        if (reference[0] === "#") {
            const number = reference[1] === "x" || reference[1] === "X"
                ? parseInt(reference.slice(2), 16) : parseInt(reference.slice(1), 10);
            if (number > 0 && number <= 0x10ffff && !(number >= 0xd800 && number <= 0xdfff)) {
                return String.fromCodePoint(number);
            }
        } else if (Object.hasOwn(CHARACTER_REFERENCES, reference) && whole.endsWith(";")) {
            return CHARACTER_REFERENCES[reference];
        }
        unknown = true;
        return whole;
    });
    return unknown ? null : text;
}

const normalized = (text) => text.replace(/\r\n?/g, "\n");

// `html` with every loop of its inline scripts and event handler attributes
// calling `check`, or null when nothing in it needed a change. A script
// whose text, as found here, is not the text the browser gives a script
// element of the page, is left as written: only what certainly is a script
// changes.
export function guardScripts(html, check) {
    const places = scriptsIn(html);
    if (!places.length) return null;
    const texts = scriptElements(new DOMParser().parseFromString(html, "text/html"), [])
        .map((script) => normalized(script.textContent));
    let next = 0;  // the first script element not matched yet
    const edits = [];  // [start, end, replacement]
    for (const place of places) {
        const raw = html.slice(place.start, place.end);
        if (place.kind === "script") {
            const at = texts.indexOf(normalized(raw), next);
            if (at < 0) continue;
            next = at + 1;
            const guarded = guardCode(raw, check, {module: place.module});
            if (guarded !== null) edits.push([place.start, place.end, guarded]);
        } else {
            const text = attributeText(raw);
            const guarded = text === null ? null : guardCode(text, check, {handler: true});
            if (guarded !== null) {
                edits.push([place.start, place.end, '"' + guarded.replace(/&/g, "&amp;").replace(/"/g, "&quot;") + '"']);
            }
        }
    }
    if (!edits.length) return null;
    let result = html;
    for (const [start, end, text] of edits.reverse()) result = result.slice(0, start) + text + result.slice(end);
    return result;
}
