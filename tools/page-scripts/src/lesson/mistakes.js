// What went wrong in the learner's code, said in one short line above the
// example's result: a <script>, <style> or comment left open (which hides
// the rest of the code), scripts in an example that does not run them,
// and the first error of the learner's scripts as they ran, with its line
// in the code as the learner wrote it.
//
// In a result frame, of no origin, the engine tells nothing of an error of
// an inline script but "Script error.", with no line, as of a script of
// another site; of a script with a data: address it tells all, its line
// counted in that script. So each inline classic script of the learner's
// is given its own text as a data: address to run from (the browser then
// runs that instead of the text between the tags, at the same place,
// and as a classic script in the same global scope); only what runs
// changes, never the code the learner sees. A script with async or defer
// keeps its text (they would start to count): an error there is said
// without its line. The code of an event handler attribute is wrapped in
// a try whose catch tells the reporter, then throws on.
import {attributeText, normalized, scriptElements, scriptsIn} from "../html-scripts.js";
import {element} from "./dom.js";
import {lineInCode, withScriptFirst} from "./first-script.js";
import {reportErrors} from "./frame/report-errors.js";
import {LOOP_STOPPED} from "./settings.js";

// Put after the learner's code, read by the browser's own parser: what
// swallows it was left open.
const END_MARK = "<i data-tagwise-end></i>";

function lineAt(code, index) {
    return code.slice(0, index).split("\n").length;
}

// Where `code` leaves open an element whose text runs to its end tag
// (script, style) or a comment: its kind and the line where its text
// begins, or null.
function leftOpen(code) {
    const doc = new DOMParser().parseFromString(code + END_MARK, "text/html");
    if (doc.querySelector("i[data-tagwise-end]")) return null;
    for (const name of ["script", "style"]) {
        for (const open of doc.getElementsByTagName(name)) {
            const text = open.textContent;
            if (!text.endsWith(END_MARK)) continue;
            return {name, line: lineAt(code, code.length - (text.length - END_MARK.length))};
        }
    }
    const walker = doc.createTreeWalker(doc, NodeFilter.SHOW_COMMENT);
    for (let comment; (comment = walker.nextNode());) {
        if (comment.data.endsWith(END_MARK)) {
            return {name: "comment", line: lineAt(code, code.length - (comment.data.length - END_MARK.length) - 4)};
        }
    }
    return null;
}

const SCRIPTS = /<script|\son[a-z]+\s*=/i;

function holdsScripts(code) {
    if (!SCRIPTS.test(code)) return false;
    const doc = new DOMParser().parseFromString(code, "text/html");
    if (doc.querySelector("script")) return true;
    for (const node of doc.querySelectorAll("*")) {
        if (node.getAttributeNames().some((name) => name.startsWith("on"))) return true;
    }
    return false;
}

// Each short enough for the one line it has.
function saidOfOpen({name, line}) {
    if (name === "comment") return "Line " + line + ": a comment <!-- is never closed: add --> where it ends.";
    return "Line " + line + ": <" + name + "> is never closed: add </" + name + "> after its " +
        (name === "script" ? "code." : "rules.");
}

const SCRIPTS_OFF = "Scripts do not run in this example, so its script does nothing.";
const UNTOLD = "A script stopped with an error; the browser does not say where.";
// What a handler's catch calls in the result frame (frame/report-errors.js).
const HANDLER_CATCH = "__tagwiseHandlerError";

// `ran` (what runs of `code`, its loops guarded and scripts put first)
// with each inline classic script run from a data: address and each event
// handler attribute's code caught; `lines` gets each address and the line
// of `code` where its script's text begins.
function scriptsWithAddresses(code, ran, lines) {
    const texts = scriptElements(new DOMParser().parseFromString(ran, "text/html"), [])
        .map((script) => normalized(script.textContent));
    let next = 0;
    let result = ran;
    const edits = [];
    for (const place of scriptsIn(ran)) {
        const raw = ran.slice(place.start, place.end);
        if (place.kind === "handler") {
            const text = attributeText(raw);
            // A line comment at its end would take the catch with it.
            if (text === null || text.includes("//")) continue;
            const wrapped = "try{" + text + "}catch(e){" + HANDLER_CATCH + "(e);throw e}";
            edits.push([place.start, place.end, '"' + wrapped.replace(/&/g, "&amp;").replace(/"/g, "&quot;") + '"']);
            continue;
        }
        // Only what certainly is a script element's text.
        const at = texts.indexOf(normalized(raw), next);
        if (at < 0) continue;
        next = at + 1;
        const line = lineInCode(code, ran, lineAt(ran, place.start));
        if (place.module || place.deferred || line === 0) continue;
        const address = "data:text/javascript;charset=utf-8," + encodeURIComponent(normalized(raw));
        lines.set(address, line);
        // Before the start tag's ">".
        edits.push([place.start - 1, place.start - 1, ' src="' + address + '"']);
    }
    for (const [start, end, text] of edits.reverse()) result = result.slice(0, start) + text + result.slice(end);
    return result;
}

let tokens = 0;

// The error line of an example whose result frame is `frame()` (null
// until the result is first drawn). For each document the example is
// given: check(code, sandbox) before, which says what can be seen in the
// code, and, where it is true, withReporter() for what to show instead.
export function mistakeLine(frame) {
    const line = element("span", "tryit-error");
    line.setAttribute("aria-live", "polite");
    let expected = 0;
    // The line of the learner's code an error's address and line come from.
    let mapping = null;
    let given = "";
    function say(text) {
        line.textContent = text;
        line.title = text;
    }
    addEventListener("message", (event) => {
        const shown = frame();
        const data = event.data;
        if (!shown || event.source !== shown.contentWindow || !data || !expected) return;
        if (data.tagwiseScriptError !== expected || typeof data.line !== "number") return;
        if (!data.file && !data.line) {
            say(UNTOLD);
            return;
        }
        const at = mapping(String(data.file), data.line);
        say((at > 0 ? "Line " + at + ": " : "") + String(data.message));
    });
    return {
        element: line,
        // True when the code's scripts will run and can be heard from.
        check(code, sandbox) {
            expected = 0;
            const open = leftOpen(code);
            const runs = sandbox.split(" ").includes("allow-scripts");
            const scripts = (open && open.name === "script") || holdsScripts(code);
            say(open ? saidOfOpen(open) : scripts && !runs ? SCRIPTS_OFF : "");
            return !open && scripts && runs;
        },
        // What runs of `code` (`ran`) with its scripts given addresses,
        // then wrapped by `wrap` (a challenge's checks), and the reporter
        // first of all.
        withReporter(code, ran, wrap) {
            expected = ++tokens;
            const lines = new Map();
            const shown = wrap(scriptsWithAddresses(code, ran, lines));
            const reported = withScriptFirst(shown, reportErrors, expected, JSON.stringify(LOOP_STOPPED),
                JSON.stringify(HANDLER_CATCH));
            mapping = (file, line) => {
                if (lines.has(file)) return lines.get(file) + line - 1;
                return file.startsWith("data:") ? 0 : lineInCode(code, given, line);
            };
            given = reported;
            return reported;
        },
        // The document the frame was given in the end: more of the kit's
        // scripts may go first (result-size.js), which a line in the
        // document counts too.
        given(text) {
            given = text;
        },
    };
}
