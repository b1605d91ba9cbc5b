// Where the kit's own script goes in a result's document: before the
// learner's code can leave a comment or an element such as <title> open;
// after a doctype, so the document keeps its mode.
const LEADING_DOCTYPE = /^(\s*(?:<!--[\s\S]*?-->\s*)*<!doctype[^>]*>)?/i;

// `code` with `fn` called first of all, with `args` (each a JSON text):
// sent as its source text, so `fn` may use nothing from the kit (see
// frame/).
export function withScriptFirst(code, fn, ...args) {
    return withFirst(code, "<script>" + callText(fn, args) + "</script>");
}

// The source text of `fn` called with `args`.
export function callText(fn, args) {
    // No "</script>" in an argument (a selector or pattern) may end the
    // script early.
    return "(" + fn + ")(" + args.join(", ").replace(/</g, "\\u003c") + ");";
}

// `code` with `markup` before it (after its doctype).
export function withFirst(code, markup) {
    const head = code.match(LEADING_DOCTYPE)[0];
    return head + markup + code.slice(head.length);
}

function lineBreaks(text) {
    let count = 0;
    for (let at = text.indexOf("\n"); at >= 0; at = text.indexOf("\n", at + 1)) count += 1;
    return count;
}

// The line of `code` that line `line` of `shown` comes from, where `shown`
// is `code` with scripts put first by withScriptFirst (as often as need
// be; loop-guard.js, in between, adds no line): 0 for a line of those
// scripts alone. They all go where the head of `code` ends, on its line.
export function lineInCode(code, shown, line) {
    const before = lineBreaks(code.match(LEADING_DOCTYPE)[0]);
    const added = lineBreaks(shown) - lineBreaks(code);
    if (line <= before) return line;
    if (line <= before + added) return 0;
    return line - added;
}
