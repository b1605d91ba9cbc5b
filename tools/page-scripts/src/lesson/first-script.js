// Where the kit's own script goes in a result's document: before the
// learner's code can leave a comment or an element such as <title> open;
// after a doctype, so the document keeps its mode.
const LEADING_DOCTYPE = /^(\s*(?:<!--[\s\S]*?-->\s*)*<!doctype[^>]*>)?/i;

// `code` with `fn` called first of all, with `args` (each a JSON text):
// sent as its source text, so `fn` may use nothing from the kit (see
// frame/).
export function withScriptFirst(code, fn, ...args) {
    // No "</script>" in an argument (a selector or pattern) may end the
    // script early.
    const script = "<script>(" + fn + ")(" + args.join(", ").replace(/</g, "\\u003c") + ");</script>";
    const head = code.match(LEADING_DOCTYPE)[0];
    return head + script + code.slice(head.length);
}
