// Room for an example's code: its box (the textarea, then the editor)
// grows with the code as far as the code and the top RESULT_IN_VIEW_PX of
// its result still fit in the view together, then scrolls inside. What
// lies between the two (the buttons, a challenge's feedback) is measured,
// not guessed; a challenge's task or solution shown between them is not
// counted, since the learner then reads the code beside it.
import {RESULT_IN_VIEW_PX} from "./settings.js";

// The editor's focus ring is drawn outside its box.
const RING_PX = 4;

// How tall the code of the example in `box` may be, from the layout as it
// is: a read, no write.
export function roomFor(box) {
    const code = box.querySelector(".tryit-code") || box.querySelector("textarea");
    const holder = box.querySelector(".tryit-result");
    if (!code || !holder) return null;
    let between = holder.getBoundingClientRect().top - code.getBoundingClientRect().bottom;
    for (const shown of box.querySelectorAll(".tryit-shown:not([hidden])")) {
        between -= shown.getBoundingClientRect().height + parseFloat(getComputedStyle(shown).marginBottom);
    }
    return Math.floor(document.documentElement.clientHeight - RESULT_IN_VIEW_PX - between - RING_PX);
}

// The code's box in `box` stops at `room` px (both the textarea and the
// editor read it).
export function giveRoom(box, room) {
    if (room !== null) box.style.setProperty("--code-max", room + "px");
}
