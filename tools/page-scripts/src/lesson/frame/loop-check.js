// Runs first in a result frame whose loops are guarded, as source text:
// it may use nothing from the kit (no imports here, nothing but its
// arguments and the frame's own globals). Defines the check. Once the
// document's scripts have kept the page from going on for `bound` ms,
// the check stops the loop that calls it by throwing, tells the lesson
// page, and from then on stops every loop of this document at once. The
// page goes on between two tasks: a message to itself marks that.
export function loopCheck(token, name, bound, message) {
    document.currentScript.remove();
    let since = null;
    let stopped = false;
    const turn = new MessageChannel();
    turn.port1.onmessage = () => {
        since = null;
    };
    Object.defineProperty(window, name, {
        value() {
            if (!stopped) {
                const now = performance.now();
                if (since === null) {
                    since = now;
                    turn.port2.postMessage(null);
                    return;
                }
                if (now - since < bound) return;
                stopped = true;
                parent.postMessage({tagwiseLoopStopped: token}, "*");
            }
            throw new Error(message);
        },
    });
}
