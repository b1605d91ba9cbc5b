// What a result frame may do.

// What an example may ask for with data-sandbox. Never allow-same-origin:
// learner code must not reach the lesson page.
const SANDBOX_TOKENS = ["allow-scripts", "allow-forms"];

// The program makes a result's audio and video playable, and its
// same-page links jump inside the result, by scripts of its own that
// run only where the result runs scripts. Read inert: DOMParser runs
// nothing and loads nothing.
const NEEDS_SCRIPTS = 'audio, video, a[href^="#"], area[href^="#"]';

export function sandboxFor(box, challenge, code) {
    const asked = (box.getAttribute("data-sandbox") || "").split(/\s+/);
    // A challenge's checks run inside its result, as a script. Code with
    // a player or a same-page link runs scripts, the learner's own edits
    // as much as the lesson's examples.
    const needsScripts = () =>
        new DOMParser().parseFromString(code, "text/html").querySelector(NEEDS_SCRIPTS) !== null;
    if (challenge || needsScripts()) asked.push("allow-scripts");
    return SANDBOX_TOKENS.filter((token) => asked.includes(token)).join(" ");
}
