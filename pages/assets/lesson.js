// Tagwise lesson kit: turns live examples into small editors with a result
// frame, checks the challenges' code and makes the self-check quizzes answer
// back. Loaded in <head> without defer, so the "js" class is set before the
// first paint and the quiz explanations never flash into view. What shows in
// the first screen is set up before it is drawn, the rest after (see
// "Setting up"). Stores nothing: what the learner changes lives in the page,
// and in the program while it runs (see "The learner's work").
(function () {
    "use strict";

    document.documentElement.classList.add("js");

    // Long enough not to redraw on every key, short enough to feel live.
    const TYPING_PAUSE_MS = 400;
    // What an example may ask for with data-sandbox. Never allow-same-origin:
    // learner code must not reach the lesson page.
    const SANDBOX_TOKENS = ["allow-scripts", "allow-forms"];
    // While the learner types, this much of the result stays in view under
    // the code.
    const RESULT_IN_VIEW_PX = 120;
    // The longest a result frame is given to load before the next document.
    const LOAD_WAIT_MS = 3000;

    // The code editor, loaded from beside this script when the learner first
    // reaches for an example: the pointer over it, or the focus in it. It
    // costs a kept lesson 2 to 4 MiB, against well under one for the
    // textareas, so a lesson that is only read never loads it. Until it
    // arrives, and if it cannot load, the page's own textarea does.
    const EDITOR_SCRIPT = new URL("editor.js", document.currentScript.src).href;

    // The loop guard (see withLoopsGuarded), loaded from beside this script
    // the first time an example runs scripts that have a loop: 124 KiB of
    // parser that a lesson without such an example never reads.
    const LOOP_GUARD_SCRIPT = new URL("loop-guard.js", document.currentScript.src).href;
    // A learner's loops that keep the page from going on this long are
    // stopped: well under the 3 s the program gives a page the learner is
    // waiting on (a click or key left unanswered) before it stops the whole
    // web process and loads the lesson again, and long past what any loop
    // of a lesson's example takes.
    const LOOP_BOUND_MS = 1000;
    // What the guarded loops call, in the result frame.
    const LOOP_CHECK = "__tagwiseLoopCheck";
    const LOOP_STOPPED = "This example never finished \u2014 check your loop";
    let loopTokens = 0;

    let exampleCount = 0;
    const exampleAreas = [];

    // --- The learner's work ------------------------------------------------

    // Every lesson shares one engine process with the others. When a page
    // hangs, Tagwise stops that process and loads every page again; so that
    // nobody loses their work to it, the kit tells the program what the
    // learner did (each example's code, the quiz answers, whether a
    // challenge has spoken, the scroll), and the program gives it back when
    // it loads the page again for that reason only, its file unchanged. It
    // keeps it only while it runs, in memory. Elsewhere nobody answers, and
    // nothing is kept.

    // An example still counts as running this long after its result has
    // loaded, until another one runs: a loop its code starts within that
    // time is taken as its own.
    // If its page was on screen when the engine was stopped, the page comes
    // back with the example waiting for Run, its code kept, so that the
    // learner can mend the loop.
    const RESULT_SETTLES_MS = 2000;
    const SCROLL_PAUSE_MS = 250;
    // Said by such an example, where the words of a stopped loop go.
    const ENGINE_STOPPED = "Tagwise had to stop this example: it never finished. Your code is kept: " +
        "change what keeps it running, then press Run.";

    const work = {
        heard: false,        // the program has answered, with the work or without
        touched: false,      // the learner did something before that
        code: new Map(),     // example number: code the learner made
        running: new Set(),  // example numbers
        settling: new Set(), // those of them whose result has loaded
        spoken: new Set(),   // example numbers of challenges the learner acted on
        answers: new Map(),  // question number: [choice, graded]
        examples: new Map(), // example number: how to give its work back
        questions: [],       // question number: how to give its answer back
    };

    function keepWork() {
        if (!work.heard) return;
        const account = {
            code: Object.fromEntries(work.code),
            running: [...work.running],
            spoken: [...work.spoken],
            answers: Object.fromEntries(work.answers),
            scroll: [Math.round(scrollX), Math.round(scrollY)],
        };
        document.dispatchEvent(new CustomEvent("tagwise-work", {detail: JSON.stringify(account)}));
    }

    function keepCode(number, text, original) {
        if (!work.heard) work.touched = true;
        if (text === original) work.code.delete(number);
        else work.code.set(number, text);
        keepWork();
    }

    function keepRunning(number, running) {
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

    function resultLoaded(number) {
        if (work.running.has(number)) work.settling.add(number);
    }

    function keepSpoken(number) {
        if (!work.heard) work.touched = true;
        if (work.spoken.has(number)) return;
        work.spoken.add(number);
        keepWork();
    }

    function keepAnswer(question, choice, graded) {
        if (!work.heard) work.touched = true;
        work.answers.set(question, [choice, graded]);
        keepWork();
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
        for (const [number, example] of work.examples) {
            const text = typeof code[number] === "string" ? code[number] : null;
            if (text !== null || spoken.has(number)) example.giveBack(text, running.has(number), spoken.has(number));
        }
        const answers = account.answers && typeof account.answers === "object" ? account.answers : {};
        work.questions.forEach((giveBack, number) => {
            const answer = list(answers[number]);
            if (Number.isInteger(answer[0])) giveBack(answer[0], answer[1] === true);
        });
        const scroll = list(account.scroll).map(Number);
        if (scroll.length === 2 && scroll.every(Number.isFinite)) {
            // Once the page has laid itself out: results and pictures take their room.
            const back = () => requestAnimationFrame(() => scrollTo(scroll[0], scroll[1]));
            if (document.readyState === "complete") back();
            else addEventListener("load", back, {once: true});
        }
    }

    function askForWork() {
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

    function element(tag, className, text) {
        const node = document.createElement(tag);
        if (className) node.className = className;
        if (text) node.textContent = text;
        return node;
    }

    function button(className, text, title) {
        const node = element("button", className, text);
        node.type = "button";
        node.setAttribute("aria-label", text + ": " + title);
        return node;
    }

    // The program makes a result's audio and video playable, and its
    // same-page links jump inside the result, by scripts of its own that
    // run only where the result runs scripts. Read inert: DOMParser runs
    // nothing and loads nothing.
    const NEEDS_SCRIPTS = 'audio, video, a[href^="#"], area[href^="#"]';

    function sandboxFor(box, challenge, code) {
        const asked = (box.getAttribute("data-sandbox") || "").split(/\s+/);
        // A challenge's checks run inside its result, as a script. Code with
        // a player or a same-page link runs scripts, the learner's own edits
        // as much as the lesson's examples.
        const needsScripts = () =>
            new DOMParser().parseFromString(code, "text/html").querySelector(NEEDS_SCRIPTS) !== null;
        if (challenge || needsScripts()) asked.push("allow-scripts");
        return SANDBOX_TOKENS.filter((token) => asked.includes(token)).join(" ");
    }

    // The global `name` that the script at `url` defines, loaded once; null
    // if it cannot load.
    const scriptsLoaded = new Map();
    function loadScript(url, name) {
        if (!scriptsLoaded.has(url)) {
            scriptsLoaded.set(url, new Promise((resolve) => {
                const script = document.createElement("script");
                script.src = url;
                script.onload = () => resolve(window[name] || null);
                script.onerror = () => resolve(null);
                document.head.append(script);
            }));
        }
        return scriptsLoaded.get(url);
    }

    function loadEditor() {
        return loadScript(EDITOR_SCRIPT, "TagwiseEditor");
    }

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

    function setUpExample(box, challenge) {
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
        bar.append(run, reset);
        const hint = element("span", "tryit-hint", "Edit the code; the result follows. Ctrl+Enter runs it.");
        hint.id = "tryit-hint-" + number;
        area.setAttribute("aria-describedby", hint.id);

        const resultLabel = element("p", "tryit-result-label", "Result");
        resultLabel.setAttribute("aria-hidden", "true");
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
            settled = setTimeout(() => keepRunning(number, false), RESULT_SETTLES_MS);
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
            frame.setAttribute("sandbox", next.sandbox);
            frame.srcdoc = next.text;
            if (first) holder.append(frame);
        }
        const stopped = loopStopNotice(() => frame);
        let renders = 0;
        function render() {
            clearTimeout(timer);
            timer = 0;
            held = false;
            keepRunning(number, true);
            const text = code.text();
            const sandbox = sandboxFor(box, challenge, text);
            const rendering = ++renders;
            withLoopsGuarded(text, sandbox, (ran, token) => {
                if (rendering !== renders) return;  // a later one went first
                stopped.expect(token);
                show({text: challenge ? challenge.document(ran) : ran, sandbox});
            });
            if (box.contains(document.activeElement)) keepInView(box, holder);
        }
        function edited() {
            keepCode(number, code.text(), original);
            clearTimeout(timer);
            timer = setTimeout(render, TYPING_PAUSE_MS);
            if (challenge) challenge.edited();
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
            solution.addEventListener("click", () => replace(challenge.solution));
            bar.append(solution);
        }
        bar.append(hint);
        area.after(bar, ...(challenge ? [challenge.feedback] : []), stopped.element, resultLabel, holder);

        area.addEventListener("input", edited);
        area.addEventListener("keydown", (event) => {
            if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) {
                event.preventDefault();
                render();
                if (challenge) challenge.edited();
            }
        });
        area.addEventListener("focus", () => keepInView(box, holder));
        run.addEventListener("click", () => {
            render();
            if (challenge) challenge.edited();
        });
        reset.addEventListener("click", () => replace(original));

        // The editor takes the textarea's place, with what it holds, its
        // label, its description and, if the learner is in it, the focus.
        function takeOver(editor) {
            if (!editor || !area.isConnected) return;
            const place = element("div", "tryit-code");
            area.before(place);
            if (label && !label.id) label.id = area.id + "-label";
            const focused = document.activeElement === area;
            const caret = area.selectionStart;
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
            place.addEventListener("focusin", () => keepInView(box, holder));
            if (focused) code.focus(caret);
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
        work.examples.set(number, {
            giveBack(text, wasRunning, spoken) {
                if (spoken && challenge) challenge.edited();
                if (text === null) return;
                code.setText(text);
                work.code.set(number, text);
                // A result not drawn yet is drawn as it nears the view, from
                // the code given back, or waits for Run.
                if (wasRunning) {
                    held = true;
                    renders += 1;  // nor is a result being built drawn
                    stopped.element.textContent = ENGINE_STOPPED;
                    if (frame) show({text: "", sandbox: ""});
                } else if (frame) {
                    render();
                }
            },
        });

        whenNearView(holder, () => {
            if (!frame && !held) render();
        });
    }

    // Scrolls the page as little as it takes to show the code and the top of
    // its result together, when the view is tall enough for both. After the
    // next layout, so an editor just made has its height.
    function keepInView(box, holder) {
        requestAnimationFrame(() => {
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

    // --- Loops in the learner's scripts -----------------------------------

    // Hands done() the code to run and a token for it. Where the result runs
    // scripts and the code's scripts have loops, every loop calls LOOP_CHECK
    // at the top of each turn (loop-guard.js rewrites them), and loopCheck
    // defines it first; the token names that document when it reports a loop
    // stopped. Otherwise, and for scripts that do not parse, the code as
    // written with token 0. Only what runs is rewritten, never the code the
    // learner sees. A hang the guard cannot see (a call that never returns
    // without a loop) is left to the program, which stops the web process.
    function withLoopsGuarded(code, sandbox, done) {
        if (!sandbox.split(" ").includes("allow-scripts") || !/<script|\son[a-z]+\s*=/i.test(code) ||
            !/\b(?:for|while|do)\b/.test(code)) {
            done(code, 0);
            return;
        }
        loadScript(LOOP_GUARD_SCRIPT, "TagwiseLoopGuard").then((guard) => {
            let guarded = null;
            try {
                guarded = guard ? guard.guardScripts(code, LOOP_CHECK) : null;
            } catch (error) {
                guarded = null;  // run as written rather than not at all
            }
            if (guarded === null) {
                done(code, 0);
                return;
            }
            const token = ++loopTokens;
            const script = "<script>(" + loopCheck + ")(" + token + ", " + JSON.stringify(LOOP_CHECK) + ", " +
                LOOP_BOUND_MS + ", " + JSON.stringify(LOOP_STOPPED) + ");</script>";
            const head = guarded.match(LEADING_DOCTYPE)[0];
            done(head + script + guarded.slice(head.length), token);
        });
    }

    // Runs first in a result frame whose loops are guarded, as source text
    // (it may use nothing from the kit): defines the check. Once the
    // document's scripts have kept the page from going on for `bound` ms,
    // the check stops the loop that calls it by throwing, tells the lesson
    // page, and from then on stops every loop of this document at once. The
    // page goes on between two tasks: a message to itself marks that.
    function loopCheck(token, name, bound, message) {
        document.currentScript.remove();
        let since = null;
        let stopped = false;
        const turn = new MessageChannel();
        turn.port1.onmessage = () => {
            since = null;
        };
        Object.defineProperty(window, name, {
            value() {
                if (!stopped) {
                    const now = performance.now();
                    if (since === null) {
                        since = now;
                        turn.port2.postMessage(null);
                        return;
                    }
                    if (now - since < bound) return;
                    stopped = true;
                    parent.postMessage({tagwiseLoopStopped: token}, "*");
                }
                throw new Error(message);
            },
        });
    }

    // The words under an example's buttons that say its loops were stopped,
    // shown when its result frame (`frame()`, null until the result is first
    // drawn) reports so for the document it was last given, and gone with
    // the next. The code stays as the learner left it.
    function loopStopNotice(frame) {
        const notice = element("p", "tryit-stopped");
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

    // --- Challenges ---------------------------------------------------------

    // One check of a challenge, from an item of its list of checks; the
    // item's content is what the learner reads while the check fails.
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

    // Runs inside a challenge's result frame, an opaque origin the lesson
    // page cannot read: once the document is built, it tells the page which
    // checks hold. Sent into the frame as source text, so it may use nothing
    // from the kit.
    function checkResult(token, checks) {
        document.currentScript.remove();
        function holds(check) {
            let found;
            try {
                found = Array.from(document.querySelectorAll(check.selector));
                if (check.matches !== null) {
                    const pattern = new RegExp(check.matches, "iu");
                    found = found.filter((node) => {
                        const value = check.attr !== null ? node.getAttribute(check.attr) || ""
                            : node.textContent.replace(/\s+/g, " ").trim();
                        return pattern.test(value);
                    });
                }
            } catch (error) {
                return false;
            }
            if (check.none) return found.length === 0;
            return found.length >= check.min && (check.max === null || found.length <= check.max);
        }
        // Once the document is built, not loaded: a picture or a frame that
        // never arrives must not keep the verdict back.
        addEventListener("DOMContentLoaded", () => {
            parent.postMessage({tagwiseChecks: token, held: checks.map(holds)}, "*");
        });
    }

    // The checker goes first, before the learner's code can leave a comment
    // or an element such as <title> open; after a doctype, so the document
    // keeps its mode.
    const LEADING_DOCTYPE = /^(\s*(?:<!--[\s\S]*?-->\s*)*<!doctype[^>]*>)?/i;

    function setUpChallenge(container) {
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
                // No "</script>" in a selector or pattern may end the checker early.
                const rules = JSON.stringify(checks).replace(/</g, "\\u003c");
                const script = "<script>(" + checkResult + ")(" + token + ", " + rules + ");</script>";
                const head = code.match(LEADING_DOCTYPE)[0];
                return head + script + code.slice(head.length);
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

    // --- Quizzes ------------------------------------------------------------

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
            const questionNumber = work.questions.length;
            const inputs = Array.from(question.querySelectorAll('input[type="radio"]'));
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
                keepAnswer(questionNumber, inputs.indexOf(input), true);
            }
            work.questions.push((choice, graded) => {
                const input = inputs[choice];
                if (!input) return;
                input.checked = true;
                if (graded) grade(input);
            });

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
                keepAnswer(questionNumber, inputs.indexOf(input), false);
            }
            question.addEventListener("click", choiceMoved);
            question.addEventListener("change", choiceMoved);
        }
    }

    // A line too long for its box wraps onto rows of its own, which only
    // layout knows: each example's box grows by them where the view has room,
    // so that its code shows whole before the editor (which wraps and grows
    // alike) takes its place. All read first, then all grown: one layout.
    let fitted = 0;
    function fitCode() {
        const areas = exampleAreas.slice(fitted);
        fitted = exampleAreas.length;
        const growth = areas.map((area) => {
            const over = area.scrollHeight - area.clientHeight;
            const style = getComputedStyle(area);
            if (over <= 0 || area.offsetHeight >= Math.floor(parseFloat(style.maxHeight))) return 0;
            return Math.ceil(over / parseFloat(style.lineHeight));
        });
        areas.forEach((area, i) => {
            area.rows += growth[i];
        });
    }

    // --- Setting up ---------------------------------------------------------

    // Setting up a lesson's parts (buttons, feedback and a result's room per
    // example; its frame comes when the result is first drawn) takes a few
    // ms, which would hold back a first screen that mostly shows none of
    // them. So the parts from the top down to the first that starts below
    // the view are set up before the page is drawn, and the rest after its
    // first frame: below the view, where nothing that shows moves when they
    // grow. Always in document order, which numbers the examples and
    // questions the same way on every load (the learner's work is given back
    // by those numbers).
    const PARTS = "[data-challenge], .tryit, .quiz";
    const partsSetUp = new WeakSet();
    // Once the page would have painted a frame, at most: a page put away
    // draws none.
    const REST_WAIT_MS = 500;

    function setUpPart(part) {
        partsSetUp.add(part);
        if (part.matches("[data-challenge]")) setUpChallenge(part);
        else if (part.matches(".tryit")) setUpExample(part, null);  // unless its challenge did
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
            setUpRest();  // no frame to hurry for, or no view known
            return;
        }
        setUpAbove(innerHeight);
        // In the frame about to be drawn, whose layout this then is: no
        // layout of its own before the page is first drawn.
        requestAnimationFrame(fitCode);
        requestAnimationFrame(() => setTimeout(setUpRest));
        setTimeout(setUpRest, REST_WAIT_MS);
    }

    if (document.readyState === "loading") {
        requestAnimationFrame(beforeFrame);
        document.addEventListener("DOMContentLoaded", setUp);
    } else {
        setUp();
    }
})();
