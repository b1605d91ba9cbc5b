// The lesson kit's settings: times, sizes, the words it says in more than
// one place, and where the scripts beside it are.

// Long enough not to redraw on every key, short enough to feel live.
export const TYPING_PAUSE_MS = 400;
// While the learner types, this much of the result stays in view under
// the code.
export const RESULT_IN_VIEW_PX = 120;
// The longest a result frame is given to load before the next document.
export const LOAD_WAIT_MS = 3000;

// Read while the kit's script runs, the only time document.currentScript
// is the kit's: the scripts it loads later sit beside it.
const KIT_SCRIPT = document.currentScript.src;

// The code editor, loaded from beside this script when the learner first
// reaches for an example: the pointer over it, or the focus in it. It
// costs a kept lesson 2 to 4 MiB, against well under one for the
// textareas, so a lesson that is only read never loads it. Until it
// arrives, and if it cannot load, the page's own textarea does.
export const EDITOR_SCRIPT = new URL("editor.js", KIT_SCRIPT).href;

// The loop guard (see withLoopsGuarded), loaded from beside this script
// the first time an example runs scripts that have a loop: 124 KiB of
// parser that a lesson without such an example never reads.
export const LOOP_GUARD_SCRIPT = new URL("loop-guard.js", KIT_SCRIPT).href;
// A learner's loops that keep the page from going on this long are
// stopped: well under the 3 s the program gives a page the learner is
// waiting on (a click or key left unanswered) before it stops the whole
// web process and loads the lesson again, and long past what any loop
// of a lesson's example takes.
export const LOOP_BOUND_MS = 1000;
// What the guarded loops call, in the result frame.
export const LOOP_CHECK = "__tagwiseLoopCheck";
export const LOOP_STOPPED = "This example never finished \u2014 check your loop";

// An example still counts as running this long after its result has
// loaded, until another one runs: a loop its code starts within that
// time is taken as its own.
// If its page was on screen when the engine was stopped, the page comes
// back with the example waiting for Run, its code kept, so that the
// learner can mend the loop.
export const RESULT_SETTLES_MS = 2000;
export const SCROLL_PAUSE_MS = 250;
// Said by such an example, where the words of a stopped loop go.
export const ENGINE_STOPPED = "Tagwise had to stop this example: it never finished. Your code is kept: " +
    "change what keeps it running, then press Run.";
