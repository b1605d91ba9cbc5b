// Runs in every frame before the page's own scripts. A caption or subtitle
// track marked `default` is switched on, as browsers do when the viewer has
// asked for nothing else: WebKitGTK leaves every caption track off, whatever
// the page says, unless the viewer picks one in the player's menu. Each track
// is looked at once, when it appears, so a viewer who then switches it off
// keeps it off; a player that shows a caption or subtitle track already
// (one the page's script chose) keeps its choice.
(() => {
    const seen = new WeakSet();

    function isCaptions(track) {
        return track.kind === 'captions' || track.kind === 'subtitles';
    }
    function consider(element) {
        if (seen.has(element)) return;
        seen.add(element);
        const player = element.parentElement;
        if (!element.default || !isCaptions(element) || !(player instanceof HTMLMediaElement)) return;
        if ([...player.textTracks].some((track) => isCaptions(track) && track.mode === 'showing')) return;
        // Only the first such track of the player counts.
        const first = [...player.querySelectorAll(':scope > track[default]')].find(isCaptions);
        if (first === element) element.track.mode = 'showing';
    }
    function considerWithin(node) {
        if (node instanceof HTMLTrackElement) consider(node);
        if (node.querySelectorAll) node.querySelectorAll('track').forEach(consider);
    }
    function start() {
        considerWithin(document);
        new MutationObserver((records) => {
            for (const record of records)
                record.addedNodes.forEach((node) => { if (node.nodeType === 1) considerWithin(node); });
        }).observe(document, {childList: true, subtree: true});
    }
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start, {once: true});
    else start();
})();
