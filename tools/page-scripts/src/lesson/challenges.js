// Challenges: an example whose code the kit checks, in its result frame,
// against the challenge's list of checks.
import {element} from "./dom.js";
import {setUpExample} from "./example.js";
import {withScriptFirst} from "./first-script.js";
import {checkResult} from "./frame/check-result.js";
import {keepSpoken} from "./work.js";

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
    container.dataset.state = "open";

    let token = 0;
    // Feedback is given once the learner has done something, not while
    // the page is read, and only when it changes.
    let speak = false;
    let frame = null;

    function show(held) {
        const failed = held.indexOf(false);
        container.dataset.state = failed < 0 ? "passed" : "open";
        if (!speak) return;
        const said = failed < 0 ? "Passed: every check holds. Well done!" : null;
        const next = said || "Not yet: " + items[failed].textContent.replace(/\s+/g, " ").trim();
        if (feedback.dataset.said === next) return;
        feedback.dataset.said = next;
        feedback.className = "challenge-feedback " + (failed < 0 ? "is-right" : "is-wrong");
        if (said) feedback.replaceChildren(said);
        else feedback.replaceChildren("Not yet: ", ...Array.from(items[failed].cloneNode(true).childNodes));
    }

    addEventListener("message", (event) => {
        if (!frame || event.source !== frame.contentWindow) return;
        const data = event.data;
        if (!data || data.tagwiseChecks !== token || !Array.isArray(data.held)) return;
        show(checks.map((check, i) => data.held[i] === true));
    });

    setUpExample(box, {
        feedback,
        solution: solutionArea.defaultValue,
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
    });
}
