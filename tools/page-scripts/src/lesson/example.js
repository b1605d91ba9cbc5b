// Live examples: the code (a textarea, then the editor), its buttons, and
// its result frame.
import {copyButton} from "./copy.js";
import {button, element} from "./dom.js";
import {loopStopNotice, withLoopsGuarded} from "./loops.js";
import {mistakeLine} from "./mistakes.js";
import {sandboxFor} from "./sandbox.js";
import {resultSizer} from "./result-size.js";
import {giveRoom, roomFor} from "./room.js";
import {loadEditor} from "./scripts.js";
import {ENGINE_STOPPED, LOAD_WAIT_MS, RESULT_IN_VIEW_PX, TYPING_PAUSE_MS} from "./settings.js";
import {codeGivenBack, exampleGivesBack, keepCode, keepRunning, resultLoaded, settleLater} from "./work.js";

let exampleCount = 0;

// The page grows and shrinks under the code the learner is typing in (a
// result above it growing to its document, the editor measuring its
// lines): the code and the top of its result stay in view. Only once the
// learner has typed there, as keepInView itself.
let typedIn = null;
let pageWatched = false;
function watchThePage() {
    if (pageWatched) return;
    pageWatched = true;
    new ResizeObserver(() => {
        const box = typedIn;
        const active = document.activeElement;
        if (!box || !active || !box.contains(active) || !active.closest(".tryit-code, .tryit textarea")) return;
        const holder = box.querySelector(".tryit-result");
        if (holder) keepInView(box, holder);
    }).observe(document.body);
}

// Every example's textarea, in document order (see fitting.js).
export const exampleAreas = [];

// The code of an example as the learner edits it. Until an editor takes
// over, the page's own textarea.
function textareaCode(area) {
    return {
        text: () => area.value,
        setText(text) {
            area.value = text;
        },
        focus: () => area.focus(),
        element: area,
    };
}

// Sets up the example in `box`. A challenge passes what it adds (see
// challenges.js): its feedback, its solution's panel, showSolution() and reset(),
// the document its checks run in, and what it does when the learner acts.
export function setUpExample(box, challenge) {
    const area = box.querySelector("textarea");
    if (!area || box.querySelector(".tryit-result")) return;
    exampleCount += 1;
    const number = exampleCount;
    watchThePage();
    const label = box.querySelector("label");
    const title = label ? label.textContent.trim() : "Example " + number;

    if (!area.id) area.id = "tryit-code-" + number;
    if (label && !label.htmlFor) label.htmlFor = area.id;
    if (!label && !area.hasAttribute("aria-label")) area.setAttribute("aria-label", title);
    area.spellcheck = false;
    area.setAttribute("autocomplete", "off");
    area.setAttribute("autocapitalize", "off");
    let code = textareaCode(area);
    const original = area.defaultValue;
    // As tall as the code, like the editor that takes its place (both stop
    // at the height the view has room for); lines that wrap are counted
    // once the page is laid out (fitCode).
    area.rows = original.split("\n").length;
    exampleAreas.push(area);

    const bar = element("div", "tryit-bar");
    const run = button("tryit-run", "Run", title);
    const reset = button("tryit-reset", "Reset", title);
    bar.append(run, ...copyButton(title, () => code.text()), reset);
    const hint = element("span", "tryit-hint", "Edit the code; the result follows. Ctrl+Enter runs it.");
    hint.id = "tryit-hint-" + number;
    area.setAttribute("aria-describedby", hint.id);

    // The result's label, and beside it what went wrong (mistakes.js).
    const resultLabel = element("p", "tryit-result-label");
    const resultWord = element("span", "", "Result");
    resultWord.setAttribute("aria-hidden", "true");
    const mistakes = mistakeLine(() => frame);
    resultLabel.append(resultWord, mistakes.element);
    // The holder keeps the result's room; the frame comes with the first
    // document it is given. Every frame costs the web process its own
    // document and the program's scripts put into it, so a result never
    // drawn has none.
    const holder = element("div", "tryit-result");
    const height = parseInt(box.getAttribute("data-height") || "", 10);
    if (height > 0) holder.style.height = height + "px";
    let frame = null;

    // A new document given to the frame while the last is still loading
    // was sometimes never shown (WebKitGTK 2.50, under load): the next
    // waits for the frame's load, or for LOAD_WAIT_MS at the most.
    let timer = 0;
    let loadingSince = 0;
    let waiting = null;
    // The frame's element gets a load for each jump to a fragment of its
    // document after it has loaded too (WebKitGTK 2.50): only the first
    // load after a document was given is that document's.
    let given = false;
    let settled = 0;
    function loaded() {
        if (!given) return;
        given = false;
        loadingSince = 0;
        resultLoaded(number);
        clearTimeout(settled);
        settled = settleLater(number);
        if (waiting !== null) show(waiting);
    }
    if (challenge) challenge.number = number;
    // The sandbox is read when the frame's next document starts. The
    // first starts as the frame is put in its holder, with no blank
    // document before it.
    function show(next) {
        if (loadingSince && Date.now() - loadingSince < LOAD_WAIT_MS) {
            waiting = next;
            setTimeout(() => {
                if (waiting === next) show(next);
            }, LOAD_WAIT_MS);
            return;
        }
        waiting = null;
        loadingSince = Date.now();
        given = true;
        const first = frame === null;
        if (first) {
            frame = element("iframe");
            frame.title = "Result: " + title;
            frame.addEventListener("load", loaded);
            if (challenge) challenge.watch(frame);
        }
        const sized = sizer.prepare(next.text, next.sandbox);
        mistakes.given(sized.text);
        frame.setAttribute("sandbox", sized.sandbox);
        frame.srcdoc = sized.text;
        if (first) holder.append(frame);
    }
    const sizer = resultSizer(holder, () => frame);
    const stopped = loopStopNotice(() => frame);
    // Beside the label too, so that a loop stopped a moment after a run
    // does not push the result down under the pointer.
    mistakes.element.before(stopped.element);
    let renders = 0;
    function render() {
        clearTimeout(timer);
        timer = 0;
        held = false;
        keepRunning(number, true);
        const text = code.text();
        const sandbox = sandboxFor(box, challenge, text);
        const heard = mistakes.check(text, sandbox);
        const rendering = ++renders;
        withLoopsGuarded(text, sandbox, (ran, token) => {
            // A later one went first.
            if (rendering !== renders) return;
            stopped.expect(token);
            const wrap = (code) => (challenge ? challenge.document(code) : code);
            show({text: heard ? mistakes.withReporter(text, ran, wrap) : wrap(ran), sandbox});
        });
    }
    function edited() {
        keepCode(number, code.text(), original);
        clearTimeout(timer);
        timer = setTimeout(render, TYPING_PAUSE_MS);
        if (challenge) challenge.edited();
        typedIn = box;
        keepInView(box, holder);
    }
    function replace(text) {
        code.setText(text);
        keepCode(number, text, original);
        render();
        if (challenge) challenge.edited();
        code.focus();
    }

    if (challenge) {
        const solution = button("tryit-solution", "Show a solution", title);
        challenge.solution.controlledBy(solution, title);
        solution.addEventListener("click", () => {
            if (challenge.solution.shown) challenge.solution.hide();
            else challenge.showSolution(false);
        });
        bar.append(solution);
        if (challenge.task) {
            const task = button("tryit-task", "Task", title);
            challenge.task.controlledBy(task, title);
            task.addEventListener("click", () => {
                if (challenge.task.shown) challenge.task.hide();
                else challenge.task.show();
            });
            bar.append(task);
        }
    }
    bar.append(hint);
    const challengeParts = challenge
        ? [challenge.feedback, ...(challenge.task ? [challenge.task.element] : []), challenge.solution.element]
        : [];
    area.after(bar, ...challengeParts, resultLabel, holder);

    area.addEventListener("input", edited);
    area.addEventListener("keydown", (event) => {
        if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) {
            event.preventDefault();
            render();
            if (challenge) challenge.edited();
        }
    });
    run.addEventListener("click", () => {
        render();
        if (challenge) challenge.edited();
    });
    reset.addEventListener("click", () => {
        if (challenge) challenge.reset();
        replace(original);
    });

    // The editor takes the textarea's place, with what it holds, its
    // label, its description and, if the learner is in it, the focus.
    function takeOver(editor) {
        if (!editor || !area.isConnected) return;
        const place = element("div", "tryit-code");
        // No shorter than the textarea it replaces, whose lines are a few
        // pixels taller, while the room allows: what lies below (the
        // result the pointer may be on its way to) stays where it was.
        // Its height as laid out, not offsetHeight, which rounds a
        // fraction up: a pixel lower then for the buttons under the
        // pointer that brought the editor.
        place.style.minHeight = "min(" + area.getBoundingClientRect().height + "px, var(--code-max))";
        area.before(place);
        if (label && !label.id) label.id = area.id + "-label";
        const focused = document.activeElement === area;
        // A word the learner double-clicked as the editor came stays selected.
        const [from, to] = [area.selectionStart, area.selectionEnd];
        code = editor.create(place, {
            text: area.value,
            labelId: label ? label.id : "",
            describedById: hint.id,
            onChange: edited,
            onRun() {
                render();
                if (challenge) challenge.edited();
            },
        });
        if (!label) place.querySelector("[contenteditable]").setAttribute("aria-label", title);
        area.hidden = true;
        if (label) label.addEventListener("click", () => code.focus());
        if (focused) code.focus(from, to);
    }

    function reached() {
        box.removeEventListener("pointerover", reached);
        box.removeEventListener("focusin", reached);
        loadEditor().then(takeOver);
    }
    box.addEventListener("pointerover", reached);
    box.addEventListener("focusin", reached);

    // Given back after the engine was stopped: the learner's code, and
    // unless it was running then, its result.
    let held = false;
    exampleGivesBack(number, (text, wasRunning, spoken, solutionShown) => {
        if (spoken && challenge) challenge.edited();
        if (solutionShown && challenge) challenge.showSolution(true);
        if (text === null) return;
        code.setText(text);
        codeGivenBack(number, text);
        // A result not drawn yet is drawn as it nears the view, from
        // the code given back, or waits for Run.
        if (wasRunning) {
            held = true;
            // Nor is a result being built drawn.
            renders += 1;
            stopped.element.textContent = ENGINE_STOPPED;
            mistakes.check("", "");
            if (frame) show({text: "", sandbox: ""});
        } else if (frame) {
            render();
        }
    });

    whenNearView(holder, () => {
        if (!frame && !held) render();
    });
}

// Scrolls the page as little as it takes to show the code and the top of
// its result together, when the view is tall enough for both. After the
// next layout, so an editor just made has its height. Only as the learner
// types: reaching for the code, clicking into it or giving it the focus
// scrolls nothing, or the page would move under the pointer (the click's
// character, or a double click's word, landing elsewhere).
function keepInView(box, holder) {
    requestAnimationFrame(() => {
        giveRoom(box, roomFor(box));
        const code = box.querySelector(".tryit-code") || box.querySelector("textarea");
        const top = Math.floor(code.getBoundingClientRect().top);
        const bottom = Math.ceil(holder.getBoundingClientRect().top + Math.min(RESULT_IN_VIEW_PX, holder.offsetHeight));
        const view = document.documentElement.clientHeight;
        if (bottom - top > view) return;
        if (top < 0) window.scrollBy(0, top);
        else if (bottom > view) window.scrollBy(0, bottom - view);
    });
}

// Each result is a whole document for the browser to build; a long
// lesson opens quicker and holds less when a result is first drawn as it
// comes within a screen of the view. Without the observer, at once.
function whenNearView(target, action) {
    if (!("IntersectionObserver" in window)) {
        action();
        return;
    }
    const observer = new IntersectionObserver((entries) => {
        if (!entries.some((entry) => entry.isIntersecting)) return;
        observer.disconnect();
        action();
    }, {rootMargin: "100% 0px"});
    observer.observe(target);
}
