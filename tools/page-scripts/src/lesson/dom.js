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
