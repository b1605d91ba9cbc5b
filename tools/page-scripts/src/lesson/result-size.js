// A result as tall as its document, from the height the lesson gives it
// up to the view's: the lines a learner adds show without scrolling the
// frame. The frame's document says how tall it is (frame/report-height.js).
//
// A result that runs no scripts could not say so: its frame runs the
// kit's one script all the same, and nothing else. Its sandbox gets
// allow-scripts (never allow-same-origin), and its document a policy,
// first of all, that lets only scripts bearing a number made for this one
// document run: the learner's scripts, event handler attributes and
// javascript: addresses stay as dead as the sandbox left them.
import {callText, withFirst} from "./first-script.js";
import {reportHeight} from "./frame/report-height.js";

let documents = 0;

function nonce() {
    const bytes = new Uint8Array(16);
    crypto.getRandomValues(bytes);
    return Array.from(bytes, (b) => b.toString(16).padStart(2, "0")).join("");
}

// Sizes `holder` to what the frame (`frame()`, null until the result is
// first drawn) says of the document it was last given (see prepare).
export function resultSizer(holder, frame) {
    let expected = 0;
    // The height the lesson gave the result, read before it first grows.
    let given = null;
    addEventListener("message", (event) => {
        const shown = frame();
        if (!shown || event.source !== shown.contentWindow || !event.data) return;
        if (!expected || event.data.tagwiseHeight !== expected) return;
        const height = Number(event.data.height);
        if (!Number.isFinite(height) || height < 0) return;
        if (given === null) given = holder.clientHeight;
        // The holder's borders included, no taller than the view.
        const view = document.documentElement.clientHeight - (holder.offsetHeight - holder.clientHeight);
        const next = Math.max(given, Math.min(Math.ceil(height), view));
        const before = holder.clientHeight;
        if (next === before) return;
        // A result wholly above the view grows or shrinks out of sight:
        // what the learner sees stays where it is. (One partly in view
        // grows at its bottom, under what shows of it; an example the
        // learner is at work in is kept in view by example.js.)
        const above = holder.getBoundingClientRect().bottom <= 0;
        holder.style.height = next + "px";
        if (above) scrollBy(0, next - before);
    });
    return {
        // The document and sandbox to give the frame for `text` and the
        // sandbox the learner's code runs in.
        prepare(text, sandbox) {
            expected = ++documents;
            if (sandbox.split(" ").includes("allow-scripts")) {
                return {text: withFirst(text, "<script>" + callText(reportHeight, [expected]) + "</script>"), sandbox};
            }
            const number = nonce();
            const policy = '<meta http-equiv="Content-Security-Policy" content="script-src \'nonce-' + number + '\'">';
            const script = '<script nonce="' + number + '">' + callText(reportHeight, [expected]) + "</script>";
            return {text: withFirst(text, policy + script), sandbox: (sandbox + " allow-scripts").trim()};
        },
    };
}
