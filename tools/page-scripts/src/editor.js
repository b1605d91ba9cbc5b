// The live examples' code editor, bundled into pages/assets/editor.js:
// CodeMirror with its HTML mode (CSS and JavaScript inside it too), line
// numbers, matching brackets and tags, and undo. The lesson kit
// (pages/assets/lesson.js) calls create() for each example as it comes near
// the view.
//
// The lessons tell the learner what to type ("put <p> before a sentence
// and </p> after it"), and the checks read what was typed: the editor adds
// nothing of its own. No end tag closes a start tag just typed (the HTML
// mode does unless told not to: typed as the lesson says, the learner's own
// end tag then came twice), no bracket or quotation mark closes itself
// (closeBrackets is left out), and neither Enter nor a typed end tag
// indents a line (it doubled the spaces a learner types as the lesson's
// code shows them).
import {defaultKeymap, history, historyKeymap, insertNewline} from "@codemirror/commands";
import {html} from "@codemirror/lang-html";
import {bracketMatching, HighlightStyle, syntaxHighlighting} from "@codemirror/language";
import {EditorState, Prec} from "@codemirror/state";
import {EditorView, highlightSpecialChars, keymap, lineNumbers} from "@codemirror/view";
import {tags} from "@lezer/highlight";

// Colours readable on white (contrast 4.5:1 or more) and told apart by more
// than hue where it matters: tag names bold, comments italic.
const lessonHighlighting = HighlightStyle.define([
    {tag: tags.tagName, color: "#1a5e9a", fontWeight: "bold"},
    {tag: tags.angleBracket, color: "#4d5a66"},
    {tag: tags.attributeName, color: "#8a4500"},
    {tag: [tags.attributeValue, tags.string], color: "#21712b"},
    {tag: tags.character, color: "#9c2f6a"},
    {tag: [tags.comment, tags.blockComment, tags.lineComment], color: "#666", fontStyle: "italic"},
    {tag: tags.documentMeta, color: "#6b5d1f"},
    {tag: tags.invalid, color: "#b00020", textDecoration: "underline wavy"},
    // Inside <style> and <script>.
    {tag: [tags.propertyName, tags.className, tags.labelName], color: "#1a5e9a"},
    {tag: [tags.keyword, tags.operatorKeyword, tags.controlKeyword, tags.modifier], color: "#7a2a8f"},
    {tag: [tags.number, tags.unit, tags.bool, tags.atom, tags.color], color: "#8a4500"},
    {tag: [tags.variableName, tags.definition(tags.variableName)], color: "#222"},
]);

// One editor in `parent`, holding `text`. `labelId` and `describedById`
// name the elements that label and describe it; onChange() is called after
// every edit, onRun() for Ctrl+Enter. Returns what the kit needs of it.
export function create(parent, {text, labelId, describedById, onChange, onRun}) {
    const view = new EditorView({
        parent,
        state: EditorState.create({
            doc: text,
            extensions: [
                lineNumbers(),
                highlightSpecialChars(),
                history(),
                bracketMatching(),
                html({autoCloseTags: false}),
                syntaxHighlighting(lessonHighlighting),
                EditorView.lineWrapping,
                // Tab is left to the browser, so it moves the focus on as in
                // any other field; Ctrl+[ and Ctrl+] indent.
                Prec.highest(keymap.of([
                    {key: "Mod-Enter", run: () => (onRun(), true)},
                    {key: "Enter", run: insertNewline, shift: insertNewline},
                ])),
                keymap.of([...defaultKeymap, ...historyKeymap]),
                EditorView.contentAttributes.of({
                    "aria-labelledby": labelId,
                    "aria-describedby": describedById,
                    // Editable text is focusable anyway; said so, checkers
                    // see the scrolling box has keyboard access.
                    tabindex: "0",
                    spellcheck: "false",
                    autocapitalize: "off",
                    autocorrect: "off",
                }),
                EditorView.updateListener.of((update) => {
                    if (update.docChanged) onChange();
                }),
            ],
        }),
    });
    return {
        text: () => view.state.doc.toString(),
        // One undoable step, so Ctrl+Z brings the learner's code back.
        setText(replacement) {
            view.dispatch({changes: {from: 0, to: view.state.doc.length, insert: replacement}});
        },
        // With `at`, the caret goes there; with `to` as well, what lies
        // between is selected.
        focus(at, to = at) {
            view.focus();
            const end = view.state.doc.length;
            if (at !== undefined) view.dispatch({selection: {anchor: Math.min(at, end), head: Math.min(to, end)}});
        },
        element: view.dom,
    };
}
