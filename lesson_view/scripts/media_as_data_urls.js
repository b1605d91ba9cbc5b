// Runs in every frame before the page's own scripts. WebKit's media player
// reads no file of our scheme, so a player whose file is in it gets a data:
// URL of the same file, read through the scheme (whose folder rule holds for
// it as for everything else). Not a blob: URL, which plays and seeks too,
// but which WebKit's player never counts as loaded, though the whole file
// is in memory: it stays at readyState 3 with its network busy, and the
// player's controls show a spinner and "--:--" in place of its time while
// it plays. A data: URL of the same bytes comes to readyState 4, its
// network idle, at once with preload "auto", or a moment after play (WebKitGTK
// 2.50). The lessons' files are tens of kilobytes. Caption tracks and posters
// load through the scheme as they are. One pass when the document has been
// parsed, then a watch for elements added or changed later.
//
// Of a player's source elements only the one it would use is read, as the
// HTML rules choose it: in order, passing over those whose type or media the
// player rules out; when the player fails on a file, the next one.
(() => {
    const scheme = 'tagwise:';
    const files = new Map();  // file URL -> promise of its data: URL
    const made = new WeakMap();  // element -> the data: URL it was given
    const failed = new WeakMap();  // source -> its src the player failed on
    const reading = new WeakMap();  // element -> the src being read for it

    function dataUrlOf(url) {
        if (!files.has(url)) {
            files.set(url, fetch(url)
                .then((response) => response.ok ? response.blob() : Promise.reject(response.status))
                .then((blob) => new Promise((resolve, reject) => {
                    const reader = new FileReader();
                    reader.onload = () => resolve(reader.result);
                    reader.onerror = () => reject(reader.error);
                    reader.readAsDataURL(blob);
                })));
        }
        return files.get(url);
    }
    function inScheme(value) {
        if (!value) return false;  // no file: as a URL it would be the page itself
        try { return new URL(value, document.baseURI).protocol === scheme; } catch (e) { return false; }
    }
    function isPlayer(element) {
        return element instanceof HTMLMediaElement;
    }

    // Reads the file of `element` (a player or a source) and gives the
    // element its data: URL; `done` is told whether that happened.
    function give(element, done) {
        const value = element.getAttribute('src');
        if (reading.get(element) === value) return;
        reading.set(element, value);
        const url = new URL(value, document.baseURI);
        const fragment = url.hash;  // a media fragment such as #t=10
        url.hash = '';
        dataUrlOf(url.href).then((data) => {
            if (element.getAttribute('src') !== value) return;  // changed meanwhile
            made.set(element, data + fragment);
            element.setAttribute('src', data + fragment);
            done(true);
        }, () => {
            if (element.getAttribute('src') === value) done(false);
        });
    }

    // The source the player would try first that it has not failed on.
    function candidate(player) {
        for (const source of player.children) {
            if (source.localName !== 'source') continue;
            const value = source.getAttribute('src');
            if (!value || failed.get(source) === value) continue;
            const type = source.getAttribute('type');
            if (type && player.canPlayType(type) === '') continue;
            const media = source.getAttribute('media');
            if (media && !matchMedia(media).matches) continue;
            return source;
        }
        return null;
    }

    function choose(player) {
        if (player.hasAttribute('src')) {
            if (inScheme(player.getAttribute('src'))) give(player, () => {});
            return;
        }
        const source = candidate(player);
        if (!source || !inScheme(source.getAttribute('src'))) return;  // none, or the player reads it itself
        give(source, (ok) => {
            if (!ok) failed.set(source, source.getAttribute('src'));
            // The player has already tried the source's old address: it
            // starts its choice again.
            player.load();
            if (!ok) choose(player);
        });
    }

    // The player failed on a source: a file it cannot play, or an address
    // it cannot read that is not ours. (It also fails on our addresses
    // before they are read; those are not counted.)
    document.addEventListener('error', (event) => {
        const source = event.target;
        if (!(source instanceof HTMLSourceElement) || !isPlayer(source.parentElement)) return;
        const value = source.getAttribute('src');
        if (!value || (inScheme(value) && made.get(source) !== value)) return;
        if (failed.get(source) === value) return;
        failed.set(source, value);
        choose(source.parentElement);
    }, true);

    function chooseWithin(node) {
        if (isPlayer(node)) choose(node);
        else if (node instanceof HTMLSourceElement && isPlayer(node.parentElement)) choose(node.parentElement);
        if (node.querySelectorAll) node.querySelectorAll('audio, video').forEach(choose);
    }
    function start() {
        chooseWithin(document);
        new MutationObserver((records) => {
            for (const record of records) {
                if (record.type === 'attributes') chooseWithin(record.target);
                else record.addedNodes.forEach((node) => { if (node.nodeType === 1) chooseWithin(node); });
            }
        }).observe(document, {childList: true, subtree: true, attributes: true,
                              attributeFilter: ['src', 'type', 'media']});
    }
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start, {once: true});
    else start();
})();
