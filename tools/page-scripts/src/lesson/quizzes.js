// The self-check quizzes: each choice answers back with its explanation,
// and the quiz keeps the score.
import {element, feedbackRoom} from "./dom.js";
import {keepAnswer, questionGivesBack} from "./work.js";

const ARROW_KEYS = ["ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight"];
// Said under the score.
const FIRST_COUNTS = "The first answer you chose for each question is the one counted.";
// Said after a later answer than the first.
const FIRST_WAS_RIGHT = "Only your first answer counts, and it was correct.";
const FIRST_WAS_WRONG = "Only your first answer counts, and it was not right.";

// The explanation of a choice as written, code and quotations included.
function explanationOf(input) {
    const why = input.closest(".choice")?.querySelector(".why");
    return why ? Array.from(why.cloneNode(true).childNodes) : [];
}

function isRightChoice(input) {
    const choice = input.closest(".choice");
    return choice !== null && choice.hasAttribute("data-correct");
}

export function setUpQuiz(quiz) {
    const questions = Array.from(quiz.querySelectorAll("fieldset.question"));
    if (!questions.length) return;

    const score = element("p", "quiz-score");
    score.hidden = true;
    quiz.append(score);

    // The first answer chosen is the one a question counts: a learner who
    // tries every choice until one is right has not known it. Later
    // choices still answer back, and say which answer counted.
    function updateScore() {
        const answered = questions.filter((q) => q.dataset.answer);
        const right = answered.filter((q) => q.dataset.answer === "right");
        score.hidden = answered.length === 0;
        score.textContent =
            "Answered " + answered.length + " of " + questions.length + " questions, " + right.length +
            " correct. " + FIRST_COUNTS;
    }

    for (const question of questions) {
        const inputs = Array.from(question.querySelectorAll('input[type="radio"]'));
        let feedback = question.querySelector(".feedback");
        if (!feedback) {
            feedback = element("p", "feedback");
            question.append(feedback);
        }
        feedback.setAttribute("aria-live", "polite");
        // Each choice's verdict, its explanation and the longer of the words
        // on the answer counted.
        feedbackRoom(feedback, inputs.map((input) => [
            isRightChoice(input) ? "Correct. " : "Not quite. ", ...explanationOf(input), " ",
            element("span", "feedback-counted", FIRST_WAS_WRONG)]), "feedback-sizer");
        // The place of the first choice answered, null until then.
        let first = null;

        function clearMarks() {
            for (const other of question.querySelectorAll(".choice")) {
                other.classList.remove("is-right", "is-wrong");
            }
        }

        const questionNumber = questionGivesBack((choice, graded, firstChoice) => {
            if (inputs[firstChoice]) answerFirst(firstChoice);
            const input = inputs[choice];
            if (!input) return;
            input.checked = true;
            if (graded) grade(input);
        });
        function answerFirst(choice) {
            first = choice;
            question.dataset.answer = isRightChoice(inputs[choice]) ? "right" : "wrong";
        }
        function grade(input) {
            const choice = input.closest(".choice");
            if (!choice) return;
            const isRight = isRightChoice(input);
            const later = first !== null;
            if (!later) answerFirst(inputs.indexOf(input));
            clearMarks();
            choice.classList.add(isRight ? "is-right" : "is-wrong");
            feedback.className = "feedback " + (isRight ? "is-right" : "is-wrong");
            const counted = later && inputs[first] !== input
                ? [" ", element("span", "feedback-counted",
                    question.dataset.answer === "right" ? FIRST_WAS_RIGHT : FIRST_WAS_WRONG)]
                : [];
            feedback.replaceChildren(isRight ? "Correct. " : "Not quite. ", ...explanationOf(input), ...counted);
            updateScore();
            keepAnswer(questionNumber, inputs.indexOf(input), true, first);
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
            // The verdict shown was for another choice; the one counted
            // stays.
            clearMarks();
            feedback.className = "feedback";
            feedback.replaceChildren();
            keepAnswer(questionNumber, inputs.indexOf(input), false, first);
        }
        question.addEventListener("click", choiceMoved);
        question.addEventListener("change", choiceMoved);
    }
}
