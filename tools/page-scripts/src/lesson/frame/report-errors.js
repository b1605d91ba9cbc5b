// Runs first in a result frame that runs scripts, as source text: it may
// use nothing from the kit (no imports here, nothing but its arguments and
// the frame's own globals). Tells the lesson page of the first uncaught
// error of the learner's own scripts, not the program's scripts in the
// frame: with its script's address (the document's for a module, a data:
// address for a script the kit gave one) and its line there; the page maps
// that back to the learner's code. The engine tells the frame nothing of
// an error of an inline classic script or an event handler attribute in a
// frame of no origin but "Script error.", line 0. A loop the guard stopped
// throws `stopped`, which is said elsewhere.
export function reportErrors(token, stopped) {
    document.currentScript.remove();
    const own = location.href.split("#")[0];
    let told = false;
    addEventListener("error", (event) => {
        const file = event.filename.split("#")[0];
        if (told || (file !== own && !file.startsWith("data:") && file !== "")) return;
        const message = String(event.message);
        if (message.includes(stopped)) return;
        told = true;
        parent.postMessage({tagwiseScriptError: token, message, file, line: event.lineno}, "*");
    });
}
