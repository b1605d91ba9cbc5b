// Where the scripts are in an example's HTML, as the result frame (which
// runs scripts) will parse it: found by scanning the text, so that what
// runs can be changed in place and the rest stays as the learner wrote it.
// Shared by the loop guard (loop-guard.js) and the lesson kit, which turns
// the learner's inline scripts into scripts of their own address so that
// their errors can be told (lesson/mistakes.js).

// Elements whose content is text up to their end tag, as the frame (which
// runs scripts) parses them.
const TEXT_ONLY = new Set(["style", "xmp", "iframe", "noembed", "noframes", "noscript", "textarea", "title"]);

const JAVASCRIPT_TYPES = new Set(["", "module", "text/javascript", "application/javascript", "text/ecmascript",
    "application/ecmascript", "application/x-javascript", "application/x-ecmascript", "text/jscript",
    "text/livescript", "text/x-javascript", "text/x-ecmascript", "text/javascript1.0", "text/javascript1.1",
    "text/javascript1.2", "text/javascript1.3", "text/javascript1.4", "text/javascript1.5"]);

// The start and end of the next `</name` that closes an element, or -1.
function endTag(html, name, from) {
    const pattern = new RegExp("</" + name + "[\\s/>]", "ig");
    pattern.lastIndex = from;
    const match = pattern.exec(html);
    return match ? match.index : -1;
}

// The attributes of the start tag whose name ends at `at`: each with its
// name (lower case) and the place of its value (quotes included), and where
// the tag ends.
function attributesAt(html, at) {
    const attributes = [];
    let i = at;
    for (;;) {
        while (i < html.length && /[\s/]/.test(html[i])) i += 1;
        if (i >= html.length) return {attributes, end: html.length};
        if (html[i] === ">") return {attributes, end: i + 1};
        const nameStart = i;
        i += 1;  // a name may start with "="
        while (i < html.length && !/[\s/>=]/.test(html[i])) i += 1;
        const attribute = {name: html.slice(nameStart, i).toLowerCase(), start: -1, end: -1};
        attributes.push(attribute);
        let j = i;
        while (j < html.length && /\s/.test(html[j])) j += 1;
        if (html[j] !== "=") continue;
        j += 1;
        while (j < html.length && /\s/.test(html[j])) j += 1;
        attribute.start = j;
        if (html[j] === '"' || html[j] === "'") {
            const close = html.indexOf(html[j], j + 1);
            j = close < 0 ? html.length : close + 1;
        } else {
            while (j < html.length && !/[\s>]/.test(html[j])) j += 1;
        }
        attribute.end = j;
        i = j;
    }
}

const TAG = /<(\/?)([a-zA-Z][^\s/>]*)/y;

// The inline scripts and event handler attributes of `html`, in the order
// they come: {kind: "script", start, end, module, deferred} for a
// script's text (deferred: it has async or defer),
// {kind: "handler", start, end} for an attribute's value, quotes included.
export function scriptsIn(html) {
    const found = [];
    let i = 0;
    while ((i = html.indexOf("<", i)) >= 0) {
        if (html.startsWith("<!--", i)) {
            const close = /--!?>/g;
            close.lastIndex = i + 4;
            if (/^-?>/.test(html.slice(i + 4, i + 6))) {
                i += 4;
                continue;
            }
            const match = close.exec(html);
            if (!match) break;
            i = match.index + match[0].length;
            continue;
        }
        TAG.lastIndex = i;
        const tag = TAG.exec(html);
        if (!tag) {
            // A doctype or a bogus comment, up to its ">"; or a lone "<".
            if (/[!?/]/.test(html[i + 1] || "")) {
                i = html.indexOf(">", i);
                if (i < 0) break;
            }
            i += 1;
            continue;
        }
        const name = tag[2].toLowerCase();
        const {attributes, end} = attributesAt(html, i + tag[0].length);
        i = end;
        if (tag[1]) continue;
        for (const attribute of attributes) {
            if (/^on[a-z]+$/.test(attribute.name) && attribute.start >= 0) {
                found.push({kind: "handler", start: attribute.start, end: attribute.end});
            }
        }
        if (name === "plaintext") break;
        if (name === "script") {
            const close = endTag(html, "script", end);
            const stop = close < 0 ? html.length : close;
            const value = (attribute) => {
                const a = attributes.find((b) => b.name === attribute);
                return !a ? null : a.start < 0 ? "" : html.slice(a.start, a.end).replace(/^["']|["']$/g, "");
            };
            const type = (value("type") || "").trim().toLowerCase();
            if (value("src") === null && JAVASCRIPT_TYPES.has(type)) {
                found.push({kind: "script", start: end, end: stop, module: type === "module",
                    deferred: value("async") !== null || value("defer") !== null});
            }
            i = stop;
        } else if (TEXT_ONLY.has(name)) {
            const close = endTag(html, name, end);
            i = close < 0 ? html.length : close;
        }
    }
    return found;
}

// The script elements of `node` in document order, those inside templates
// too (a template's copies run).
export function scriptElements(node, found) {
    for (const element of node.querySelectorAll("script, template")) {
        if (element.localName === "template") scriptElements(element.content, found);
        else found.push(element);
    }
    return found;
}

const CHARACTER_REFERENCES = {amp: "&", quot: '"', apos: "'", lt: "<", gt: ">", nbsp: "\u00a0"};

// An attribute's value as the browser reads it, or null for one with a
// character reference this does not know.
export function attributeText(raw) {
    const quoted = /^["']/.test(raw);
    const inner = quoted ? raw.slice(1, raw.endsWith(raw[0]) && raw.length > 1 ? -1 : undefined) : raw;
    let unknown = false;
    const text = inner.replace(/&(#[xX][0-9a-fA-F]+|#[0-9]+|[a-zA-Z]+);?/g, (whole, reference) => {
        if (reference[0] === "#") {
            const number = reference[1] === "x" || reference[1] === "X"
                ? parseInt(reference.slice(2), 16) : parseInt(reference.slice(1), 10);
            if (number > 0 && number <= 0x10ffff && !(number >= 0xd800 && number <= 0xdfff)) {
                return String.fromCodePoint(number);
            }
        } else if (Object.hasOwn(CHARACTER_REFERENCES, reference) && whole.endsWith(";")) {
            return CHARACTER_REFERENCES[reference];
        }
        unknown = true;
        return whole;
    });
    return unknown ? null : text;
}

export const normalized = (text) => text.replace(/\r\n?/g, "\n");
