// The learner's work.
//
// Every lesson shares one engine process with the others. When a page
// hangs, Tagwise stops that process and loads every page again; so that
// nobody loses their work to it, the kit tells the program what the
// learner did (each example's code, the quiz answers, whether a
// challenge has spoken, the scroll), and the program gives it back when
// it loads the page again for that reason only, its file unchanged. It
// keeps it only while it runs, in memory. Elsewhere nobody answers, and
// nothing is kept.
//
// Examples and questions are known here by their numbers in the page, in
// document order; this module alone holds the account.
import {RESULT_SETTLES_MS, SCROLL_PAUSE_MS} from "./settings.js";

const work = {
    // the program has answered, with the work or without
    heard: false,
    // the learner did something before that
    touched: false,
    // example number: code the learner made
    code: new Map(),
    // example numbers
    running: new Set(),
    // those of them whose result has loaded
    settling: new Set(),
    // example numbers of challenges the learner acted on
    spoken: new Set(),
    // example numbers of challenges whose solution the learner was shown
    solutions: new Set(),
    // question number: [choice, graded, first choice or null]
    answers: new Map(),
    // example number: how to give its work back
    examples: new Map(),
    // question number: how to give its answer back
    questions: [],
};

function keepWork() {
    if (!work.heard) return;
    const account = {
        code: Object.fromEntries(work.code),
        running: [...work.running],
        spoken: [...work.spoken],
        solutions: [...work.solutions],
        answers: Object.fromEntries(work.answers),
        scroll: [Math.round(scrollX), Math.round(scrollY)],
    };
    document.dispatchEvent(new CustomEvent("tagwise-work", {detail: JSON.stringify(account)}));
}

export function keepCode(number, text, original) {
    if (!work.heard) work.touched = true;
    if (text === original) work.code.delete(number);
    else work.code.set(number, text);
    keepWork();
}

// The code given back, as the learner had made it.
export function codeGivenBack(number, text) {
    work.code.set(number, text);
}

export function keepRunning(number, running) {
    if (running) {
        for (const other of work.settling) work.running.delete(other);
        work.settling.clear();
        work.running.add(number);
    } else {
        work.running.delete(number);
        work.settling.delete(number);
    }
    keepWork();
}

export function resultLoaded(number) {
    if (work.running.has(number)) work.settling.add(number);
}

// A result that has loaded stops counting as running RESULT_SETTLES_MS
// later; the timer returned is the caller's to clear.
export function settleLater(number) {
    return setTimeout(() => keepRunning(number, false), RESULT_SETTLES_MS);
}

export function keepSpoken(number) {
    if (!work.heard) work.touched = true;
    if (work.spoken.has(number)) return;
    work.spoken.add(number);
    keepWork();
}

export function keepSolutionShown(number) {
    if (!work.heard) work.touched = true;
    work.solutions.add(number);
    keepWork();
}

// `first`: the choice the question counts, null before one was chosen.
export function keepAnswer(question, choice, graded, first) {
    if (!work.heard) work.touched = true;
    work.answers.set(question, [choice, graded, first]);
    keepWork();
}

// How example `number` takes its work back: giveBack(text or null,
// wasRunning, spoken, solutionShown).
export function exampleGivesBack(number, giveBack) {
    work.examples.set(number, giveBack);
}

// How the next question takes its answer back: giveBack(choice, graded,
// first choice or null).
// Returns the question's number.
export function questionGivesBack(giveBack) {
    work.questions.push(giveBack);
    return work.questions.length - 1;
}

// The account as the program gave it back: the page's own words, read
// with care.
function giveBackWork(text) {
    let kept, account;
    try {
        kept = JSON.parse(text);
        account = JSON.parse(kept.work);
    } catch (error) {
        return;
    }
    if (!account || typeof account !== "object") return;
    const list = (value) => (Array.isArray(value) ? value : []);
    const code = account.code && typeof account.code === "object" ? account.code : {};
    const running = new Set(kept.stoppedOnScreen === true ? list(account.running) : []);
    const spoken = new Set(list(account.spoken));
    const solutions = new Set(list(account.solutions));
    for (const [number, giveBack] of work.examples) {
        const text = typeof code[number] === "string" ? code[number] : null;
        if (text !== null || spoken.has(number) || solutions.has(number)) {
            if (solutions.has(number)) work.solutions.add(number);
            giveBack(text, running.has(number), spoken.has(number), solutions.has(number));
        }
    }
    const answers = account.answers && typeof account.answers === "object" ? account.answers : {};
    work.questions.forEach((giveBack, number) => {
        const answer = list(answers[number]);
        const first = Number.isInteger(answer[2]) ? answer[2] : null;
        if (Number.isInteger(answer[0])) giveBack(answer[0], answer[1] === true, first);
    });
    const scroll = list(account.scroll).map(Number);
    if (scroll.length === 2 && scroll.every(Number.isFinite)) {
        // Once the page has laid itself out: results and pictures take their room.
        const back = () => requestAnimationFrame(() => scrollTo(scroll[0], scroll[1]));
        if (document.readyState === "complete") back();
        else addEventListener("load", back, {once: true});
    }
}

// Once every example and question is there to give the work back to.
export function askForWork() {
    document.addEventListener("tagwise-work-kept", (event) => {
        if (work.heard) return;
        work.heard = true;
        if (!work.touched && typeof event.detail === "string" && event.detail) giveBackWork(event.detail);
        keepWork();
    });
    let timer = 0;
    addEventListener("scroll", () => {
        clearTimeout(timer);
        timer = setTimeout(keepWork, SCROLL_PAUSE_MS);
    }, {passive: true});
    document.dispatchEvent(new CustomEvent("tagwise-work-wanted"));
}
