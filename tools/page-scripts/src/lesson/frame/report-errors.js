// Runs first in a result frame that runs scripts, as source text: it may
// use nothing from the kit (no imports here, nothing but its arguments and
// the frame's own globals). Tells the lesson page of the first uncaught
// error of the learner's own scripts, not the program's scripts in the
// frame: with its script's address (the document's for a module, a data:
// address for a script the kit gave one) and its line there; the page maps
// that back to the learner's code. The engine tells the frame nothing of
// an error of an inline classic script or an event handler attribute in a
// frame of no origin but "Script error.", line 0; the code of a handler is
// wrapped to call `handlerCatch`. A loop the guard stopped throws
// `stopped`, which is said elsewhere.
export function reportErrors(token, stopped, handlerCatch) {
    document.currentScript.remove();
    const own = location.href.split("#")[0];
    let told = false;
    function tell(message, file, line) {
        if (told || message.includes(stopped)) return;
        told = true;
        parent.postMessage({tagwiseScriptError: token, message, file, line}, "*");
    }
    addEventListener("error", (event) => {
        const file = event.filename.split("#")[0];
        if (file !== own && !file.startsWith("data:") && file !== "") return;
        tell(String(event.message), file, event.lineno);
    });
    // What the kit wraps each event handler attribute's code in calls with
    // what it caught, before throwing it on: its line in the document.
    Object.defineProperty(window, handlerCatch, {
        value(error) {
            const named = error instanceof Error;
            tell(named ? error.name + ": " + error.message : String(error), own, (named && error.line) || 0);
        },
    });
}
