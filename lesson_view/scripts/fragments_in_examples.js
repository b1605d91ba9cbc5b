// A live example's result is a srcdoc frame whose base is the lesson page,
// so "#part" would load the whole lesson into the frame. Inside such frames
// a same-document link scrolls to its target instead, as a learner expects;
// setting location.hash would reload the frame all the same. Runs even where
// the example's sandbox allows no scripts.
(() => {
    if (location.href !== 'about:srcdoc') return;
    document.addEventListener('click', (event) => {
        if (event.defaultPrevented || !(event.target instanceof Element)) return;
        const link = event.target.closest('a[href^="#"], area[href^="#"]');
        if (!link || (link.target && link.target !== '_self')) return;
        event.preventDefault();
        const id = decodeURIComponent(link.getAttribute('href').slice(1));
        const target = id && (document.getElementById(id) || document.getElementsByName(id)[0]);
        if (target) target.scrollIntoView();
        else if (!id || id.toLowerCase() === 'top') scrollTo(0, 0);
    });
})();
