// The few elements the kit makes, made alike.

export function element(tag, className, text) {
    const node = document.createElement(tag);
    if (className) node.className = className;
    if (text) node.textContent = text;
    return node;
}

export function button(className, text, title) {
    const node = element("button", className, text);
    node.type = "button";
    node.setAttribute("aria-label", text + ": " + title);
    return node;
}

// Room for all that `live` may come to say: each of `sayings` (a list of
// nodes and strings) laid out unseen in the same place, each in a <p> of
// `sizerClass`, so that the room is as tall as the longest of them from
// the start, and what follows never moves as `live` speaks, changes its
// words or falls silent: the learner's pointer may be on it already
// (lesson.css, .feedback-room). add() makes room for more.
export function feedbackRoom(live, sayings, sizerClass) {
    const room = element("div", "feedback-room");
    if (live.parentNode) live.replaceWith(room);
    room.append(live);
    function add(more) {
        for (const nodes of more) {
            const sizer = element("p", sizerClass);
            sizer.setAttribute("aria-hidden", "true");
            sizer.append(...nodes);
            room.append(sizer);
        }
    }
    add(sayings);
    return {element: room, add};
}
