// A page left for another stays loaded. The engine holds a hidden page's
// players and starts them again when the page comes back, which would catch
// a learner unawares: every frame pauses its players for good when its page
// is put away, and refuses to start one while it is away.
(() => {
    // Even those that look paused: the engine may be holding them already.
    function pauseAll() {
        document.querySelectorAll('audio, video').forEach((player) => player.pause());
    }
    document.addEventListener('visibilitychange', () => { if (document.hidden) pauseAll(); });
    document.addEventListener('play', (event) => {
        if (document.hidden && event.target.pause) event.target.pause();
    }, true);
})();
