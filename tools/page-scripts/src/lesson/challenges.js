// Challenges: an example whose code the kit checks, in its result frame,
// against the challenge's list of checks.
import {element, feedbackRoom} from "./dom.js";
import {setUpExample} from "./example.js";
import {withScriptFirst} from "./first-script.js";
import {checkResult} from "./frame/check-result.js";
import {keepSolutionShown, keepSpoken} from "./work.js";

// One check of a challenge, from an item of its list of checks; the
// item's content is what the learner reads while the check fails. The
// checks run in the result frame (frame/check-result.js).
function checkOf(item) {
    const none = item.hasAttribute("data-none");
    const count = item.getAttribute("data-count");
    const number = (name, fallback) => {
        const value = item.getAttribute(name);
        return value === null ? fallback : parseInt(value, 10);
    };
    return {
        selector: item.getAttribute(none ? "data-none" : "data-has") || "",
        none,
        min: count !== null ? parseInt(count, 10) : number("data-min", 1),
        max: count !== null ? parseInt(count, 10) : number("data-max", null),
        matches: item.getAttribute("data-matches"),
        attr: item.getAttribute("data-attr"),
        label: item.hasAttribute("data-label"),
        outline: item.hasAttribute("data-outline"),
    };
}

export function setUpChallenge(container) {
    const box = container.querySelector(".tryit");
    const solutionArea = container.querySelector(".solution textarea");
    const items = Array.from(container.querySelectorAll(".checks > li"));
    if (!box || !solutionArea || !items.length) return;
    const checks = items.map(checkOf);
    const feedback = element("p", "challenge-feedback");
    feedback.setAttribute("aria-live", "polite");
    const notYet = (before) => items.map((item) => [before + "Not yet: ", ...Array.from(item.cloneNode(true).childNodes)]);
    const room = feedbackRoom(feedback, [[PASSED], ...notYet("")], "challenge-feedback-sizer");
    container.dataset.state = "open";

    let token = 0;
    // Feedback is given once the learner has done something, not while
    // the page is read, and only when it changes.
    let speak = false;
    let frame = null;
    // The verdict of the learner's code last heard, null before the first.
    let lastHeld = null;
    // A solution looked at is no challenge passed: until the learner's own
    // code passes, the challenge says the solution was shown.
    let solutionSeen = false;
    // What follows "Solution shown": true of the learner's code as it is
    // now, which Reset may have put back to the starting code.
    let shownWords = SOLUTION_SHOWN;
    const solution = solutionPanel(solutionArea);
    const task = taskPanel(container, box);

    function show(held) {
        lastHeld = held;
        const failed = held.indexOf(false);
        container.dataset.state = failed < 0 ? "passed" : solutionSeen ? "solution-shown" : "open";
        if (!speak) return;
        const said = failed < 0 ? PASSED : null;
        const before = solutionSeen ? shownWords + " " : "";
        const next = said || before + "Not yet: " + items[failed].textContent.replace(/\s+/g, " ").trim();
        if (feedback.dataset.said === next) return;
        feedback.dataset.said = next;
        feedback.className = "challenge-feedback " + (failed < 0 ? "is-right" : "is-wrong");
        if (said) feedback.replaceChildren(said);
        else feedback.replaceChildren(before + "Not yet: ", ...Array.from(items[failed].cloneNode(true).childNodes));
    }

    addEventListener("message", (event) => {
        if (!frame || event.source !== frame.contentWindow) return;
        const data = event.data;
        if (!data || data.tagwiseChecks !== token || !Array.isArray(data.held)) return;
        show(checks.map((check, i) => data.held[i] === true));
    });

    const challenge = {
        feedback: room.element,
        solution,
        task,
        document(code) {
            token += 1;
            return withScriptFirst(code, checkResult, token, JSON.stringify(checks));
        },
        edited() {
            speak = true;
            keepSpoken(this.number);
        },
        watch(resultFrame) {
            frame = resultFrame;
        },
        // The solution shown under the learner's code, which stays as it
        // is. Given back after a stopped engine as well (`given`).
        showSolution(given) {
            solution.show();
            if (solutionSeen) {
                shownWords = SOLUTION_SHOWN;
                if (lastHeld) show(lastHeld);
                return;
            }
            solutionSeen = true;
            // The panel moves what follows the buttons as it opens, at the
            // learner's click; the longer words move nothing after that,
            // nor those said once Reset has put the starting code back.
            room.add([...notYet(SOLUTION_SHOWN + " "), ...notYet(SOLUTION_SHOWN_RESET + " ")]);
            if (!given) keepSolutionShown(this.number);
            this.edited();
            if (lastHeld) show(lastHeld);
        },
        // Before Reset puts the starting code back: the code is then no
        // longer the learner's as it was when the solution was shown.
        reset() {
            if (solutionSeen) shownWords = SOLUTION_SHOWN_RESET;
        },
    };
    setUpExample(box, challenge);
}

const PASSED = "Passed: every check holds. Well done!";
// Said before the first check that fails once the solution was shown.
const SOLUTION_SHOWN = "Solution shown: it does not count as passing. Your own code is kept as it was.";
// The same once Reset has put the starting code back in place of the learner's.
const SOLUTION_SHOWN_RESET =
    "Solution shown: it does not count as passing. Reset put the starting code back; your own code that passes still counts.";

// A panel under the learner's code, shown and hidden again by a button of
// the example's: what the learner reads beside the code without leaving
// it. `name` is the example's, for the button's accessible name.
let panels = 0;
function shownPanel(className, labelText, content, showText, hideText) {
    const panel = element("div", "tryit-shown " + className);
    panel.hidden = true;
    panels += 1;
    const heading = element("p", "tryit-shown-label", labelText);
    heading.id = "tryit-shown-" + panels;
    panel.setAttribute("role", "region");
    panel.setAttribute("aria-labelledby", heading.id);
    panel.append(heading, content);
    let control = null;
    let title = "";
    // Both words stay in the button, one of them unseen in the same place
    // (lesson.css, .tryit-toggle), so that it is as wide as the longer
    // from the start and never moves nor wraps away from the pointer that
    // has just clicked it.
    let words = null;
    function say(shown) {
        if (!control) return;
        const text = shown ? hideText : showText;
        words[0].hidden = shown;
        words[1].hidden = !shown;
        control.setAttribute("aria-label", text + ": " + title);
        control.setAttribute("aria-expanded", String(shown));
    }
    return {
        element: panel,
        // The button that shows and hides it, for the example `name`.
        controlledBy(button, name) {
            control = button;
            title = name;
            words = [showText, hideText].map((text) => element("span", "tryit-toggle-words", text));
            button.classList.add("tryit-toggle");
            button.replaceChildren(...words);
            button.setAttribute("aria-controls", panel.id = heading.id + "-panel");
            say(false);
        },
        show() {
            panel.hidden = false;
            say(true);
        },
        hide() {
            panel.hidden = true;
            say(false);
        },
        get shown() {
            return !panel.hidden;
        },
    };
}

// The solution as the learner reads it under their code: the lesson's
// own, in a box that cannot be edited. The learner's code is never
// touched.
function solutionPanel(solutionArea) {
    // Focusable, so that a long one scrolls by keyboard too.
    const code = element("pre", "tryit-solution-code", solutionArea.defaultValue.replace(/\n$/, ""));
    code.tabIndex = 0;
    return shownPanel("tryit-solution-shown", "A solution, to compare with your code above", code,
        "Show a solution", "Hide the solution");
}

// The challenge's task, as the lesson words it above the code: the code
// grows to fill the view as the learner works, and the task then lies
// above it, out of sight. Shown under the code, it is read without
// scrolling away from the work. Null where the challenge words no task.
function taskPanel(container, box) {
    const words = [];
    for (const node of container.children) {
        if (node === box || node.contains(box)) break;
        if (/^H[1-6]$/.test(node.tagName)) continue;
        const copy = node.cloneNode(true);
        copy.removeAttribute("id");
        for (const named of copy.querySelectorAll("[id]")) named.removeAttribute("id");
        words.push(copy);
    }
    if (!words.length) return null;
    const content = element("div", "tryit-task-words");
    content.append(...words);
    return shownPanel("tryit-task-shown", "The task", content, "Task", "Hide the task");
}
