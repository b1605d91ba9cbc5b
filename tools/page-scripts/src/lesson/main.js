// Tagwise lesson kit: turns live examples into small editors with a result
// frame, checks the challenges' code and makes the self-check quizzes answer
// back. Bundled by tools/page-scripts/build.mjs into pages/assets/lesson.js,
// a classic script every page loads in <head> without defer, so the "js"
// class is set before the first paint and the quiz explanations never flash
// into view. What shows in the first screen is set up before it is drawn,
// the rest after (setup.js). Stores nothing: what the learner changes lives
// in the page, and in the program while it runs (work.js).
//
// One module a concern: settings.js (times, sizes, the scripts beside the
// kit), work.js (the learner's work, told to the program), dom.js,
// sandbox.js (what a result may do), scripts.js (loading those scripts),
// example.js (the code, its buttons and its result), copy.js, room.js (how
// tall the code may be), result-size.js (the result as tall as its
// document), loops.js (the loop guard's use), first-script.js (what the kit
// puts first in a result's document), mistakes.js (what went wrong, in
// words), challenges.js, quizzes.js, fitting.js (rows for wrapped
// lines), setup.js (when each part is set up). frame/ holds what is sent
// into result frames as source text: it imports nothing.
import {setUpWhenParsed} from "./setup.js";
import {watchTableBoxes} from "./table-boxes.js";

document.documentElement.classList.add("js");
setUpWhenParsed();
if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", watchTableBoxes);
else watchTableBoxes();
