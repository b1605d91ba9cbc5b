// Runs first in a result frame, as source text: it may use nothing from
// the kit (no imports here, nothing but its arguments and the frame's own
// globals). Tells the lesson page how tall the result's document is, once
// it is built and whenever that changes, so that the frame can grow to
// it: from outside, a frame of another origin shows nothing of its
// document. Past the frame's height the document's scrolling height is
// its height; short of it, its root's box.
export function reportHeight(token) {
    document.currentScript.remove();
    let told = -1;
    function tell() {
        const root = document.documentElement;
        const height = root.scrollHeight > root.clientHeight ? root.scrollHeight
            : Math.ceil(root.getBoundingClientRect().height);
        if (height === told) return;
        told = height;
        parent.postMessage({tagwiseHeight: token, height}, "*");
    }
    addEventListener("DOMContentLoaded", () => {
        tell();
        new ResizeObserver(tell).observe(document.documentElement);
    });
    addEventListener("load", tell);
}
