// Runs in every frame before the page's own scripts.
//
// Captions are made at least as large as the lessons' body text (15 px), as
// a browser's caption settings would: WebKit sizes them at 5 % of the
// smaller side of the picture, about 9 px on a lesson's 320 x 180 film;
// larger pictures keep that share. The rule is a style sheet adopted into
// the document as it starts: a user style sheet of the view (the engine's
// own way) was left out of frames made on a busy machine, for good. An
// adopted sheet comes after the document's own, so a page or an example
// that sizes its captions itself (a ::cue rule with a font size) has the
// minimum taken away once its style sheets are in.
//
// A caption or subtitle track marked `default` is switched on, as browsers
// do when the viewer has asked for nothing else: WebKitGTK leaves every
// caption track off, whatever the page says, unless the viewer picks one in
// the player's menu. Each track is looked at once, when it appears, so a
// viewer who then switches it off keeps it off; a player that shows a
// caption or subtitle track already (one the page's script chose) keeps its
// choice.
(() => {
    let minimum = null;
    try {
        minimum = new CSSStyleSheet();
        minimum.replaceSync('::cue { font-size: max(15px, 5cqmin); }');
        document.adoptedStyleSheets = [...document.adoptedStyleSheets, minimum];
    } catch (e) {
        minimum = null;
    }
    function sizesCues(rules) {
        for (const rule of rules) {
            if (rule.selectorText && rule.selectorText.includes('::cue') && rule.style.fontSize) return true;
            if (rule.cssRules && sizesCues(rule.cssRules)) return true;
        }
        return false;
    }
    // The document's own sheets (ours is passed over, should the list hold it).
    function ownCueSize() {
        for (const sheet of document.styleSheets) {
            if (sheet === minimum) continue;
            try {
                if (sizesCues(sheet.cssRules)) return true;
            } catch (e) {
                // a sheet whose rules cannot be read says nothing
            }
        }
        return false;
    }
    function yieldToThePage() {
        if (!minimum || !ownCueSize()) return;
        document.adoptedStyleSheets = document.adoptedStyleSheets.filter((sheet) => sheet !== minimum);
        minimum = null;
    }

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
        yieldToThePage();
        // Linked style sheets may come in after the document.
        addEventListener('load', yieldToThePage, {once: true});
        considerWithin(document);
        new MutationObserver((records) => {
            for (const record of records)
                record.addedNodes.forEach((node) => { if (node.nodeType === 1) considerWithin(node); });
        }).observe(document, {childList: true, subtree: true});
    }
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start, {once: true});
    else start();
})();
