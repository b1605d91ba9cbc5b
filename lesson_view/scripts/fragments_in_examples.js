// A live example's result is a srcdoc frame whose base is the lesson page,
// so "#part" would load the whole lesson into the frame. Inside such frames
// a same-document link goes to that fragment of the frame's own document
// instead, as on a page of its own: the document stays, the target scrolls
// into view and matches :target, hashchange fires, Tab carries on from it.
// Runs only where the example's sandbox allows scripts (the lesson kit gives
// it to every result with such a link).
(() => {
    if (location.href !== 'about:srcdoc') return;
    document.addEventListener('click', (event) => {
        if (event.defaultPrevented || !(event.target instanceof Element)) return;
        const link = event.target.closest('a[href^="#"], area[href^="#"]');
        // The attribute: an SVG link's target property is an object.
        const target = link && link.getAttribute('target');
        if (!link || (target && target !== '_self')) return;
        event.preventDefault();
        // assign(), not the hash setter: a second click on the same link
        // jumps again, as a link does.
        location.assign('about:srcdoc' + link.getAttribute('href'));
    });
})();
