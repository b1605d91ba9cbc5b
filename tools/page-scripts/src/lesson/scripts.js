// The scripts beside the kit that it loads only when a page needs them.
import {EDITOR_SCRIPT, LOOP_GUARD_SCRIPT} from "./settings.js";

// The global `name` that the script at `url` defines, loaded once; null
// if it cannot load.
const scriptsLoaded = new Map();
function loadScript(url, name) {
    if (!scriptsLoaded.has(url)) {
        scriptsLoaded.set(url, new Promise((resolve) => {
            const script = document.createElement("script");
            script.src = url;
            script.onload = () => resolve(window[name] || null);
            script.onerror = () => resolve(null);
            document.head.append(script);
        }));
    }
    return scriptsLoaded.get(url);
}

export function loadEditor() {
    return loadScript(EDITOR_SCRIPT, "TagwiseEditor");
}

export function loadLoopGuard() {
    return loadScript(LOOP_GUARD_SCRIPT, "TagwiseLoopGuard");
}
