// The learner's work in a lesson outlives a stopped engine: the lesson kit
// tells the program what the learner did (a "tagwise-work" event with its
// account as text) and, as its page starts, asks for it back
// ("tagwise-work-wanted"); the answer comes as "tagwise-work-kept", empty
// unless the program loaded the page again because it had to stop the
// engine, else the work and whether the page was on screen then, as JSON.
// Top frame only, in a world of its own: the channel to the program is out
// of reach of the page's scripts and of its examples.
(() => {
    const channel = window.webkit.messageHandlers.tagwiseWork;
    document.addEventListener('tagwise-work', (event) => {
        if (typeof event.detail === 'string') channel.postMessage(event.detail);
    });
    document.addEventListener('tagwise-work-wanted', () => {
        channel.postMessage(null).then((kept) => {
            const detail = kept && typeof kept.work === 'string' && kept.work
                ? JSON.stringify({work: kept.work, stoppedOnScreen: kept.stoppedOnScreen === true}) : '';
            document.dispatchEvent(new CustomEvent('tagwise-work-kept', {detail}));
        }, () => {});
    });
})();
