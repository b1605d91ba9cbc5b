// Loops in the learner's scripts: guarded as they run, and the words that
// say one was stopped.
import {element} from "./dom.js";
import {withScriptFirst} from "./first-script.js";
import {loopCheck} from "./frame/loop-check.js";
import {loadLoopGuard} from "./scripts.js";
import {LOOP_BOUND_MS, LOOP_CHECK, LOOP_STOPPED} from "./settings.js";

let loopTokens = 0;

// Hands done() the code to run and a token for it. Where the result runs
// scripts and the code's scripts have loops, every loop calls LOOP_CHECK
// at the top of each turn (loop-guard.js rewrites them), and loopCheck
// defines it first; the token names that document when it reports a loop
// stopped. Otherwise, and for scripts that do not parse, the code as
// written with token 0. Only what runs is rewritten, never the code the
// learner sees. A hang the guard cannot see (a call that never returns
// without a loop) is left to the program, which stops the web process.
export function withLoopsGuarded(code, sandbox, done) {
    if (!sandbox.split(" ").includes("allow-scripts") || !/<script|\son[a-z]+\s*=/i.test(code) ||
        !/\b(?:for|while|do)\b/.test(code)) {
        done(code, 0);
        return;
    }
    loadLoopGuard().then((guard) => {
        let guarded = null;
        try {
            guarded = guard ? guard.guardScripts(code, LOOP_CHECK) : null;
        } catch (error) {
            // Run as written rather than not at all.
            guarded = null;
        }
        if (guarded === null) {
            done(code, 0);
            return;
        }
        const token = ++loopTokens;
        done(withScriptFirst(guarded, loopCheck, token, JSON.stringify(LOOP_CHECK), LOOP_BOUND_MS,
            JSON.stringify(LOOP_STOPPED)), token);
    });
}

// The words beside an example's result that say its loops were stopped,
// shown when its result frame (`frame()`, null until the result is first
// drawn) reports so for the document it was last given, and gone with
// the next. The code stays as the learner left it.
export function loopStopNotice(frame) {
    const notice = element("span", "tryit-stopped");
    notice.setAttribute("aria-live", "polite");
    let expected = 0;
    addEventListener("message", (event) => {
        const shown = frame();
        if (!shown || event.source !== shown.contentWindow || !event.data || !expected) return;
        if (event.data.tagwiseLoopStopped === expected) notice.textContent = LOOP_STOPPED;
    });
    return {
        element: notice,
        expect(token) {
            expected = token;
            notice.textContent = "";
        },
    };
}
