// Runs in every frame before the page's own scripts. WebKit's media player
// reads only http(s), file and blob URLs, so any audio, video or source
// element whose URL is in our scheme gets a blob of the same file, read
// through the scheme (whose folder rule holds for it as for everything
// else). Blobs seek by themselves. Caption tracks and posters load through
// the scheme as they are. One pass when the document has been parsed, then
// a watch for elements added or changed later.
(() => {
    const scheme = 'tagwise:';
    const media = 'audio, video, source';
    const blobs = new Map();  // file URL -> promise of its blob URL
    function blobFor(url) {
        if (!blobs.has(url)) {
            blobs.set(url, fetch(url)
                .then((response) => response.ok ? response.blob() : Promise.reject(response.status))
                .then((blob) => URL.createObjectURL(blob)));
        }
        return blobs.get(url);
    }
    function fix(element) {
        const value = element.getAttribute('src');
        if (!value) return;
        let url;
        try { url = new URL(value, document.baseURI); } catch (e) { return; }
        if (url.protocol !== scheme) return;
        const fragment = url.hash;  // a media fragment such as #t=10
        url.hash = '';
        blobFor(url.href).then((blob) => {
            if (element.getAttribute('src') !== value) return;  // changed meanwhile
            element.setAttribute('src', blob + fragment);
            // A player whose sources changed may already have tried the old
            // ones: it starts its choice again.
            const player = element.closest('audio, video');
            if (player && player !== element) player.load();
        }, () => {});
    }
    function fixAll(root) {
        if (root.matches && root.matches(media)) fix(root);
        root.querySelectorAll(media).forEach(fix);
    }
    function start() {
        fixAll(document);
        new MutationObserver((records) => {
            for (const record of records) {
                if (record.type === 'attributes') fixAll(record.target);
                else record.addedNodes.forEach((node) => { if (node.nodeType === 1) fixAll(node); });
            }
        }).observe(document, {childList: true, subtree: true, attributes: true, attributeFilter: ['src']});
    }
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start, {once: true});
    else start();
})();
