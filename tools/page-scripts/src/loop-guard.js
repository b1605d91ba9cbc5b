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
import {attributeText, normalized, scriptElements, scriptsIn} from "./html-scripts.js";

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
