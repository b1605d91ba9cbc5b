// Setting up.
//
// Setting up a lesson's parts (buttons, feedback and a result's room per
// example; its frame comes when the result is first drawn) takes a few
// ms, which would hold back a first screen that mostly shows none of
// them. So the parts from the top down to the first that starts below
// the view are set up before the page is drawn, and the rest after its
// first frame: below the view, where nothing that shows moves when they
// grow. Always in document order, which numbers the examples and
// questions the same way on every load (the learner's work is given back
// by those numbers).
import {setUpChallenge} from "./challenges.js";
import {setUpExample} from "./example.js";
import {fitCode} from "./fitting.js";
import {setUpQuiz} from "./quizzes.js";
import {askForWork} from "./work.js";

const PARTS = "[data-challenge], .tryit, .quiz";
const partsSetUp = new WeakSet();
// Once the page would have painted a frame, at most: a page put away
// draws none.
const REST_WAIT_MS = 500;

function setUpPart(part) {
    partsSetUp.add(part);
    if (part.matches("[data-challenge]")) setUpChallenge(part);
    // Unless its challenge did.
    else if (part.matches(".tryit")) setUpExample(part, null);
    else setUpQuiz(part);
}

// While the page is parsed, a part is whole once something follows it.
function parsed(node) {
    if (document.readyState !== "loading") return true;
    for (let n = node; n; n = n.parentNode) {
        if (n.nextSibling) return true;
    }
    return false;
}

// Sets up the parts not set up yet, in order, that start above `bottom`
// (in the view's pixels) and are whole; true when it set up any.
function setUpAbove(bottom) {
    let any = false;
    for (const part of document.querySelectorAll(PARTS)) {
        if (partsSetUp.has(part)) continue;
        if (!parsed(part) || (bottom !== Infinity && part.getBoundingClientRect().top >= bottom)) break;
        setUpPart(part);
        any = true;
    }
    return any;
}

// The engine may draw a long page before it has parsed it all: before
// each frame until then, what has come into the view. Its layout is the
// frame's own, and so are the rows fitCode grows.
function beforeFrame() {
    if (document.readyState !== "loading") return;
    if (setUpAbove(innerHeight)) fitCode();
    requestAnimationFrame(beforeFrame);
}

let restSetUp = false;
function setUpRest() {
    if (restSetUp) return;
    restSetUp = true;
    setUpAbove(Infinity);
    requestAnimationFrame(fitCode);
    // Every example and question is there to give the work back to.
    askForWork();
}

// The view shows the page's top first, unless the engine puts it back
// where it was (a reload, back or forward) or at a fragment: then below
// the view is not known at the start.
function opensAtTop() {
    const entry = performance.getEntriesByType ? performance.getEntriesByType("navigation")[0] : null;
    return !location.hash && (!entry || entry.type === "navigate");
}

function setUp() {
    if (document.visibilityState !== "visible" || !opensAtTop()) {
        // No frame to hurry for, or no view known.
        setUpRest();
        return;
    }
    setUpAbove(innerHeight);
    // In the frame about to be drawn, whose layout this then is: no
    // layout of its own before the page is first drawn.
    requestAnimationFrame(fitCode);
    requestAnimationFrame(() => setTimeout(setUpRest));
    setTimeout(setUpRest, REST_WAIT_MS);
}

// Run by the kit's script as it loads, in <head>.
export function setUpWhenParsed() {
    if (document.readyState === "loading") {
        requestAnimationFrame(beforeFrame);
        document.addEventListener("DOMContentLoaded", setUp);
    } else {
        setUp();
    }
}
