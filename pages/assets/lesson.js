// Tagwise lesson kit: turns live examples into small editors with a result
// frame and makes the self-check quizzes answer back. Loaded in <head>
// without defer, so the "js" class is set before the first paint and the
// quiz explanations never flash into view. Stores nothing: what the learner
// changes lives only in the page.
(function () {
    "use strict";

    document.documentElement.classList.add("js");

    // Long enough not to redraw on every key, short enough to feel live.
    const TYPING_PAUSE_MS = 400;
    // What an example may ask for with data-sandbox. Never allow-same-origin:
    // learner code must not reach the lesson page.
    const SANDBOX_TOKENS = ["allow-scripts", "allow-forms"];
    const MAX_ROWS = 16;

    let exampleCount = 0;

    function element(tag, className, text) {
        const node = document.createElement(tag);
        if (className) node.className = className;
        if (text) node.textContent = text;
        return node;
    }

    function sandboxFor(box) {
        const asked = (box.getAttribute("data-sandbox") || "").split(/\s+/);
        return asked.filter((token) => SANDBOX_TOKENS.includes(token)).join(" ");
    }

    function fitRows(area) {
        const lines = area.value.split("\n").length;
        area.rows = Math.min(Math.max(lines + 1, 3), MAX_ROWS);
    }

    function setUpExample(box) {
        const area = box.querySelector("textarea");
        if (!area || box.querySelector(".tryit-result")) return;
        exampleCount += 1;
        const number = exampleCount;
        const label = box.querySelector("label");
        const title = label ? label.textContent.trim() : "Example " + number;

        if (!area.id) area.id = "tryit-code-" + number;
        if (label && !label.htmlFor) label.htmlFor = area.id;
        if (!label && !area.hasAttribute("aria-label")) area.setAttribute("aria-label", title);
        area.spellcheck = false;
        area.setAttribute("autocomplete", "off");
        area.setAttribute("autocapitalize", "off");
        fitRows(area);

        const bar = element("div", "tryit-bar");
        const run = element("button", "tryit-run", "Run");
        run.type = "button";
        const reset = element("button", "tryit-reset", "Reset");
        reset.type = "button";
        reset.setAttribute("aria-label", "Reset: " + title);
        run.setAttribute("aria-label", "Run: " + title);
        const hint = element("span", "tryit-hint", "Edit the code; the result follows. Ctrl+Enter runs it.");
        hint.id = "tryit-hint-" + number;
        area.setAttribute("aria-describedby", hint.id);
        bar.append(run, reset, hint);

        const resultLabel = element("p", "tryit-result-label", "Result");
        resultLabel.setAttribute("aria-hidden", "true");
        const holder = element("div", "tryit-result");
        const height = parseInt(box.getAttribute("data-height") || "", 10);
        if (height > 0) holder.style.height = height + "px";
        const frame = element("iframe");
        frame.title = "Result: " + title;
        frame.setAttribute("sandbox", sandboxFor(box));
        holder.append(frame);

        area.after(bar, resultLabel, holder);

        let timer = 0;
        function render() {
            clearTimeout(timer);
            timer = 0;
            frame.srcdoc = area.value;
        }

        area.addEventListener("input", () => {
            clearTimeout(timer);
            timer = setTimeout(render, TYPING_PAUSE_MS);
        });
        area.addEventListener("keydown", (event) => {
            if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) {
                event.preventDefault();
                render();
            }
        });
        run.addEventListener("click", render);
        reset.addEventListener("click", () => {
            area.value = area.defaultValue;
            fitRows(area);
            render();
            area.focus();
        });

        whenNearView(holder, () => {
            if (!frame.hasAttribute("srcdoc")) render();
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

    const ARROW_KEYS = ["ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight"];

    function setUpQuiz(quiz) {
        const questions = Array.from(quiz.querySelectorAll("fieldset.question"));
        if (!questions.length) return;

        const score = element("p", "quiz-score");
        score.hidden = true;
        quiz.append(score);

        function updateScore() {
            const answered = questions.filter((q) => q.dataset.answer);
            const right = answered.filter((q) => q.dataset.answer === "right");
            score.hidden = answered.length === 0;
            score.textContent =
                "Answered " + answered.length + " of " + questions.length + " questions, " + right.length +
                " correct.";
        }

        for (const question of questions) {
            let feedback = question.querySelector(".feedback");
            if (!feedback) {
                feedback = element("p", "feedback");
                question.append(feedback);
            }
            feedback.setAttribute("aria-live", "polite");

            function clearMarks() {
                for (const other of question.querySelectorAll(".choice")) {
                    other.classList.remove("is-right", "is-wrong");
                }
            }

            function grade(input) {
                const choice = input.closest(".choice");
                if (!choice) return;
                const isRight = choice.hasAttribute("data-correct");
                clearMarks();
                choice.classList.add(isRight ? "is-right" : "is-wrong");
                const why = choice.querySelector(".why");
                feedback.className = "feedback " + (isRight ? "is-right" : "is-wrong");
                // The explanation as written, code and quotations included.
                const explanation = why ? Array.from(why.cloneNode(true).childNodes) : [];
                feedback.replaceChildren(isRight ? "Correct. " : "Not quite. ", ...explanation);
                question.dataset.answer = isRight ? "right" : "wrong";
                updateScore();
            }

            // An arrow key moves the selection through the choices, which
            // browsers report as a click and a change: that is exploring,
            // not answering. The verdict waits for a click, Space or Enter.
            let exploring = false;
            question.addEventListener("keydown", (event) => {
                const input = event.target;
                if (!(input instanceof HTMLInputElement) || input.type !== "radio") return;
                if (ARROW_KEYS.includes(event.key)) {
                    exploring = true;
                    // The move happens right after this event, in the same task.
                    setTimeout(() => {
                        exploring = false;
                    });
                } else if (event.key === "Enter" || event.key === " ") {
                    // WebKit sends no click for Space on a choice already checked.
                    event.preventDefault();
                    input.checked = true;
                    grade(input);
                }
            });
            function choiceMoved(event) {
                const input = event.target;
                if (!(input instanceof HTMLInputElement) || input.type !== "radio") return;
                if (!exploring) {
                    if (event.type === "click") grade(input);
                    return;
                }
                // The verdict shown was for another choice.
                clearMarks();
                feedback.className = "feedback";
                feedback.replaceChildren();
                delete question.dataset.answer;
                updateScore();
            }
            question.addEventListener("click", choiceMoved);
            question.addEventListener("change", choiceMoved);
        }
    }

    function setUp() {
        document.querySelectorAll(".tryit").forEach(setUpExample);
        document.querySelectorAll(".quiz").forEach(setUpQuiz);
    }

    if (document.readyState === "loading") {
        document.addEventListener("DOMContentLoaded", setUp);
    } else {
        setUp();
    }
})();
