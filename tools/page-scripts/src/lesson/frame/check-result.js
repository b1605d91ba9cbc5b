// Runs inside a challenge's result frame, an opaque origin the lesson
// page cannot read: once the document is built, it tells the page which
// checks hold. Sent into the frame as source text, so it may use nothing
// from the kit: no imports here, nothing but its arguments and the
// frame's own globals.
export function checkResult(token, checks) {
    document.currentScript.remove();
    const words = (text) => text.replace(/\s+/g, " ").trim();
    // What a check's pattern is matched against. A form control's labels
    // are the browser's own: a label wrapped around the control or one
    // whose for names its id, however the learner wrote the id; elements
    // that take no label have none.
    function valueOf(check, node) {
        if (check.attr !== null) return node.getAttribute(check.attr) || "";
        if (check.label) return words(Array.from(node.labels || [], (label) => label.textContent).join(" "));
        return words(node.textContent);
    }
    // The standard's rule for an outline: each heading at most one level
    // deeper than the heading before it, wherever the two stand in the
    // document; going back up by several levels is fine.
    function outlineHolds() {
        let before = 0;
        for (const heading of document.querySelectorAll("h1, h2, h3, h4, h5, h6")) {
            const level = Number(heading.localName[1]);
            if (before && level > before + 1) return false;
            before = level;
        }
        return true;
    }
    function holds(check) {
        if (check.outline) return outlineHolds();
        let found;
        try {
            found = Array.from(document.querySelectorAll(check.selector));
            if (check.matches !== null) {
                const pattern = new RegExp(check.matches, "iu");
                found = found.filter((node) => pattern.test(valueOf(check, node)));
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
