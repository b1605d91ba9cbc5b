// Runs inside a challenge's result frame, an opaque origin the lesson
// page cannot read: once the document is built, it tells the page which
// checks hold. Sent into the frame as source text, so it may use nothing
// from the kit: no imports here, nothing but its arguments and the
// frame's own globals.
export function checkResult(token, checks) {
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
