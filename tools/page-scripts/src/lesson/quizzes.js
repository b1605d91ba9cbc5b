// The self-check quizzes: each choice answers back with its explanation,
// and the quiz keeps the score.
import {element} from "./dom.js";
import {keepAnswer, questionGivesBack} from "./work.js";

const ARROW_KEYS = ["ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight"];

export function setUpQuiz(quiz) {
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

        const questionNumber = questionGivesBack((choice, graded) => {
            const input = inputs[choice];
            if (!input) return;
            input.checked = true;
            if (graded) grade(input);
        });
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
