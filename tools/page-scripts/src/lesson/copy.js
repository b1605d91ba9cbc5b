// Copy: an example's code onto the clipboard, the way a learner takes it
// out to a real browser or an editor of their own. The page's scripts
// have no clipboard of their own in the view; a copy made from the
// learner's click is the page's copy command on a selection, as Ctrl+C
// would make it: of a textarea made for it, out of sight, so that the
// editor's own selection and scroll stay as they were.
import {button, element} from "./dom.js";

// How long the button says it has copied.
const SAID_MS = 2000;

export function copyButton(title, text) {
    const copy = button("tryit-copy", "Copy", title);
    const status = element("span", "visually-hidden");
    status.setAttribute("aria-live", "polite");
    let timer = 0;
    copy.addEventListener("click", () => {
        const scratch = element("textarea", "tryit-copy-scratch");
        scratch.value = text();
        scratch.setAttribute("readonly", "");
        scratch.setAttribute("aria-hidden", "true");
        scratch.tabIndex = -1;
        document.body.append(scratch);
        scratch.focus({preventScroll: true});
        scratch.select();
        let copied = false;
        try {
            copied = document.execCommand("copy");
        } catch (error) {
            copied = false;
        }
        scratch.remove();
        copy.focus({preventScroll: true});
        copy.textContent = copied ? "Copied" : "Failed";
        status.textContent = copied ? "The code is on the clipboard." : "The code could not be copied: select it and press Ctrl+C.";
        clearTimeout(timer);
        timer = setTimeout(() => {
            copy.textContent = "Copy";
            status.textContent = "";
        }, SAID_MS);
    });
    return [copy, status];
}
