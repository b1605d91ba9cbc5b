// For the tests: every uncaught script error of a page, and every promise
// rejection nobody handled, goes to the program.
addEventListener('error', (e) => {
    window.webkit.messageHandlers.tagwiseError.postMessage(String(e.message) + ' (' + e.filename + ':' + e.lineno + ')');
});
addEventListener('unhandledrejection', (e) => {
    window.webkit.messageHandlers.tagwiseError.postMessage('unhandled rejection: ' + e.reason);
});
