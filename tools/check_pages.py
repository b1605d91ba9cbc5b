#!/usr/bin/env python3
"""Checks that the lesson pages work offline and leave nothing behind.

    tools/check_pages.py [PAGES_DIR]

Every local reference of a page (href, src, srcset, poster, data, CSS url()
and @import in style attributes, <style> and the stylesheets) must name a
shipped file inside the pages folder. Nothing may be loaded from or linked to
the web, and pages do not link to each other: the window's own buttons move
between sections. The page script may use no browser storage and no network.

HTML files under assets/ are pages the lessons show in frames (a small
site of its own folder, say): the same holds for them, except that their
links may lead to other files under pages/, which must exist.

Text inside <textarea> is read as text, as the browser does, so code shown
there may mention any address. The code of a live example is also checked as
the page it becomes when it runs: it may show a link to the web, but it may
not load anything from there.

Every code box (the textarea of a live example, or of a solution) has
`rows` equal to its number of code lines, so that the code shows whole even
without the script. Lines are counted as the browser reads the box: the
newline straight after <textarea> is dropped, and a final newline ends the
last line rather than starting one.

Every lesson with topics (h2 headings) opens with "On this page", a
<nav class="toc"> before its first h2: each of its entries links to the id
of an h2 or h3 of the page, and every h2, and the challenge's heading, has
an entry.

The element reference of the last lesson (the tables under its h2
id="reference", up to the next h2) lists every element the lessons show in
code: each element whose start tag appears in the code of a code box, or in
the text of a <code> element (inline or in <pre>), read as HTML. Elements
inside <svg> or <math> belong to those languages and are not counted (the
svg element itself is). An element is listed when a row header of those
tables holds its name in <code>. The row's last cell names the lessons that
teach it, by their titles, or says "not taught here"; each lesson named must
show the element in its code or name it in a <code> of its own.

Prints one line per problem and exits with 1 if there is any. Python 3
standard library only.
"""

from __future__ import annotations

import html
import re
import sys
from html.parser import HTMLParser
from pathlib import Path
from urllib.parse import unquote

SECTION_PAGES = [f"{n:02d}.dat" for n in range(1, 15)]
KIT_STYLESHEET = "assets/lesson.css"
KIT_SCRIPT = "assets/lesson.js"

# Attributes whose value is one URL the browser loads or follows.
URL_ATTRIBUTES = {"href", "src", "poster", "data", "action", "formaction", "background",
                  "manifest", "xlink:href"}
# Elements whose href is a link the reader follows rather than a resource.
LINK_ELEMENTS = {"a", "area"}
# Attributes that send the reader elsewhere when used, like a link.
LINK_ATTRIBUTES = {"action", "formaction"}


def is_link(tag: str, attribute: str) -> bool:
    return (tag in LINK_ELEMENTS and attribute == "href") or attribute in LINK_ATTRIBUTES

SCHEME = re.compile(r"^[a-zA-Z][a-zA-Z0-9+.-]*:")
CSS_URL = re.compile(r"""url\(\s*(?:"([^"]*)"|'([^']*)'|([^)'"\s]*))\s*\)""", re.IGNORECASE)
CSS_IMPORT = re.compile(r"""@import\s+(?:"([^"]*)"|'([^']*)')""", re.IGNORECASE)
CSS_COMMENT = re.compile(r"/\*.*?\*/", re.DOTALL)
REFRESH_URL = re.compile(r"url\s*=\s*['\"]?([^'\"]+)", re.IGNORECASE)

FORBIDDEN_SCRIPT = [
    (re.compile(r"\blocalStorage\b"), "localStorage"),
    (re.compile(r"\bsessionStorage\b"), "sessionStorage"),
    (re.compile(r"\bindexedDB\b"), "indexedDB"),
    (re.compile(r"\bdocument\s*\.\s*cookie\b"), "document.cookie"),
    (re.compile(r"\bcookieStore\b"), "cookieStore"),
    (re.compile(r"\bfetch\s*\("), "fetch()"),
    (re.compile(r"\bXMLHttpRequest\b"), "XMLHttpRequest"),
    (re.compile(r"\bWebSocket\b"), "WebSocket"),
    (re.compile(r"\bEventSource\b"), "EventSource"),
    (re.compile(r"\bsendBeacon\b"), "navigator.sendBeacon"),
    (re.compile(r"\bimportScripts\b"), "importScripts"),
]


class Problems:
    def __init__(self) -> None:
        self.lines: list[str] = []

    def add(self, where: str, message: str) -> None:
        self.lines.append(f"{where}: {message}")


class PageParser(HTMLParser):
    """Collects what a page refers to, reading <textarea> content as text."""

    def __init__(self) -> None:
        super().__init__(convert_charrefs=True)
        self.references: list[tuple[int, str, str, str]] = []  # line, tag, attribute, value
        self.styles: list[tuple[int, str]] = []  # line, CSS text
        self.scripts: list[tuple[int, str]] = []  # line, script text
        self.examples: list[tuple[int, str]] = []  # line, live example code
        # line, id or aria-label, rows attribute (None if absent), code
        self.code_boxes: list[tuple[int, str, str | None, str]] = []
        self._box: tuple[int, str, str | None] | None = None  # the code box being read
        self.ids: set[str] = set()
        self._open: list[str] = []  # the raw-text element being read, if any
        self._text: list[str] = []
        self._text_line = 0
        # Open elements, whether each is a live example and whether it holds
        # code boxes. End tags close up to their element, so an omitted </p>
        # or </li> does no harm.
        self._elements: list[tuple] = []  # tag, is a live example, holds code boxes[, kit part]
        # Quiz questions being read: line, right answers, choices without
        # an explanation. Finished ones go to `questions`.
        self.questions: list[tuple[int, int, int]] = []
        self._question: list[list[int]] = []
        self._choice: list[list[int]] = []  # per open choice: [has explanation]

    def handle_starttag(self, tag: str, attrs: list[tuple[str, str | None]]) -> None:
        line = self.getpos()[0]
        values = {name: (value or "") for name, value in attrs}
        for name, value in values.items():
            if name == "id":
                self.ids.add(value)
            elif name in URL_ATTRIBUTES:
                self.references.append((line, tag, name, value.strip()))
            elif name in ("srcset", "imagesrcset"):
                for candidate in value.split(","):
                    url = candidate.strip().split(" ")[0] if candidate.strip() else ""
                    if url:
                        self.references.append((line, tag, name, url))
            elif name == "style":
                self.styles.append((line, value))
            elif name.startswith("on"):
                self.scripts.append((line, value))
        if tag == "meta" and values.get("http-equiv", "").lower() == "refresh":
            match = REFRESH_URL.search(values.get("content", ""))
            if match:
                self.references.append((line, tag, "content", match.group(1).strip()))

        classes = values.get("class", "").split()
        if tag not in _VOID_ELEMENTS:
            self._elements.append((tag, "tryit" in classes or "challenge" in classes,
                                   "tryit" in classes or "solution" in classes))
            if tag == "fieldset" and "question" in classes:
                self._question.append([line, 0, 0])
                self._elements[-1] = (tag, False, False, "question")
            elif "choice" in classes and self._question:
                if "data-correct" in values:
                    self._question[-1][1] += 1
                self._choice.append([0])
                self._elements[-1] = (tag, False, False, "choice")
            elif "why" in classes and self._choice:
                self._choice[-1][0] = 1
        if tag in ("textarea", "style", "script", "title"):
            # Python's parser reads <textarea> and <title> as markup; the
            # browser reads them as text.
            self.set_cdata_mode(tag)
            self._open.append(tag)
            self._text = []
            self._text_line = line
            if tag == "textarea" and any(element[2] for element in self._elements):
                name = values.get("id") or values.get("aria-label") or "(no id or aria-label)"
                self._box = (line, name, values.get("rows"))

    def handle_startendtag(self, tag: str, attrs: list[tuple[str, str | None]]) -> None:
        self.handle_starttag(tag, attrs)
        if tag not in _VOID_ELEMENTS:
            self._close(tag)

    def _close(self, tag: str) -> None:
        for i in range(len(self._elements) - 1, -1, -1):
            if self._elements[i][0] == tag:
                for element in reversed(self._elements[i:]):
                    self._finish(element[3] if len(element) > 3 else None)
                del self._elements[i:]
                return

    def _finish(self, kind: str | None) -> None:
        if kind == "choice":
            if not self._choice.pop()[0] and self._question:
                self._question[-1][2] += 1
        elif kind == "question":
            self.questions.append(tuple(self._question.pop()))

    def handle_endtag(self, tag: str) -> None:
        if self._open and self._open[-1] == tag:
            self._open.pop()
            text = "".join(self._text)
            if tag == "style":
                self.styles.append((self._text_line, text))
            elif tag == "script":
                self.scripts.append((self._text_line, text))
            elif tag == "textarea":
                # The browser drops a newline straight after <textarea>.
                first_line = self._text_line + (1 if text.startswith("\n") else 0)
                code = html.unescape(text.removeprefix("\n"))
                if any(element[1] for element in self._elements):
                    self.examples.append((first_line, code))
                if self._box:
                    self.code_boxes.append((*self._box, code))
                    self._box = None
        self._close(tag)

    def handle_data(self, data: str) -> None:
        if self._open:
            self._text.append(data)


def code_lines(code: str) -> int:
    """How many lines a box shows `code` on: a final newline ends the last
    line; it does not begin another."""
    return code.removesuffix("\n").count("\n") + 1


_VOID_ELEMENTS = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta",
                  "source", "track", "wbr"}


def css_references(css: str) -> list[tuple[int, str]]:
    css = CSS_COMMENT.sub(lambda m: "\n" * m.group(0).count("\n"), css)
    found = []
    for pattern in (CSS_URL, CSS_IMPORT):
        for match in pattern.finditer(css):
            url = next(g for g in match.groups() if g is not None)
            found.append((css.count("\n", 0, match.start()), url.strip()))
    return found


def check_url(url: str, base: Path, root: Path, problems: Problems, where: str, *,
              is_link: bool = False, page_ids: set[str] | None = None,
              must_exist: bool = True, links_files: bool = False) -> None:
    """One reference, relative to the folder `base` of the file it is in.

    `links_files`: a link may lead to another file under pages/ (the pages
    of a small site the lessons frame), which must then exist."""
    if url.startswith("#") or url == "":
        if is_link and page_ids is not None and url[1:] and unquote(url[1:]) not in page_ids:
            problems.add(where, f"link to #{url[1:]}, which is no id on this page")
        return
    if url.startswith("//"):
        problems.add(where, f"network reference {url!r}: pages work offline")
        return
    if SCHEME.match(url):
        scheme = url.split(":", 1)[0].lower()
        if scheme in ("data", "blob", "about") and not is_link:
            return
        problems.add(where, f"absolute reference {url!r}: only files shipped in pages/ may be used")
        return
    if is_link and not links_files:
        problems.add(where, f"link {url!r}: pages do not link; the window's buttons move between sections")
        return
    path_part = unquote(re.split(r"[?#]", url, maxsplit=1)[0])
    if path_part.startswith("/"):
        problems.add(where, f"absolute path {url!r}: use a path relative to the page")
        return
    target = (base / path_part).resolve()
    if not target.is_relative_to(root.resolve()):
        problems.add(where, f"reference {url!r} leaves the pages folder")
    elif must_exist and not target.is_file():
        problems.add(where, f"reference {url!r}: no such file under pages/")


def check_css_text(css: str, base: Path, root: Path, problems: Problems, where: str,
                   first_line: int = 1, must_exist: bool = True) -> None:
    for offset, url in css_references(css):
        check_url(url, base, root, problems, f"{where}:{first_line + offset}", must_exist=must_exist)


def check_script_text(script: str, problems: Problems, where: str, first_line: int = 1,
                      suffix: str = "") -> None:
    for pattern, name in FORBIDDEN_SCRIPT:
        for match in pattern.finditer(script):
            line = first_line + script.count("\n", 0, match.start())
            problems.add(f"{where}:{line}{suffix}", f"uses {name}: pages keep nothing and use no network")


def check_example(code: str, page: Path, root: Path, problems: Problems, name: str,
                  first_line: int) -> None:
    """A live example runs in a frame: it may show links, but loads nothing remote."""
    parser = PageParser()
    parser.feed(code)
    parser.close()

    def where(line: int) -> str:
        return f"{name}:{first_line + line - 1} (live example)"

    for line, tag, attribute, url in parser.references:
        if is_link(tag, attribute):
            continue
        # Examples may name files that do not exist (to show what a broken
        # picture looks like), but never a remote one.
        check_url(url, page.parent, root, problems, where(line), must_exist=False)
    for line, css in parser.styles:
        for offset, url in css_references(css):
            check_url(url, page.parent, root, problems, where(line + offset), must_exist=False)
    check_script_text(code, problems, name, first_line, " (live example)")


def check_page(page: Path, root: Path, problems: Problems) -> None:
    name = page.relative_to(root).as_posix()
    parser = PageParser()
    parser.feed(page.read_text(encoding="utf-8"))
    parser.close()

    loaded = set()
    for line, tag, attribute, url in parser.references:
        check_url(url, page.parent, root, problems, f"{name}:{line}",
                  is_link=is_link(tag, attribute), page_ids=parser.ids)
        loaded.add((tag, url))
    for line, css in parser.styles:
        check_css_text(css, page.parent, root, problems, name, line)
    for line, script in parser.scripts:
        check_script_text(script, problems, name, line)
    for line, code in parser.examples:
        check_example(code, page, root, problems, name, line)
    for line, box, rows, code in parser.code_boxes:
        lines = code_lines(code)
        if rows is None:
            problems.add(f"{name}:{line}", f"code box {box!r} has no rows for its {lines} line(s) of code: "
                         f'set rows="{lines}"')
        elif rows.strip() != str(lines):
            problems.add(f"{name}:{line}", f'code box {box!r} has rows="{rows}" for {lines} line(s) of code: '
                         f'set rows="{lines}"')

    for line, right, unexplained in parser.questions:
        if right != 1:
            problems.add(f"{name}:{line}", f"quiz question has {right} answer(s) marked data-correct; "
                         "exactly one must be")
        if unexplained:
            problems.add(f"{name}:{line}", f"quiz question has {unexplained} answer(s) without "
                         'a <p class="why"> explanation')

    if ("link", KIT_STYLESHEET) not in loaded:
        problems.add(name, f"does not link the shared stylesheet {KIT_STYLESHEET}")
    if ("script", KIT_SCRIPT) not in loaded:
        problems.add(name, f"does not load the shared script {KIT_SCRIPT}")


def check_framed_page(page: Path, root: Path, problems: Problems) -> None:
    """An HTML file under assets/, shown in a frame: a page of its own, whose
    links may lead to its sibling pages, but which loads and links nothing
    outside the pages folder."""
    name = page.relative_to(root).as_posix()
    parser = PageParser()
    parser.feed(page.read_text(encoding="utf-8"))
    parser.close()
    for line, tag, attribute, url in parser.references:
        check_url(url, page.parent, root, problems, f"{name}:{line}",
                  is_link=is_link(tag, attribute), page_ids=parser.ids, links_files=True)
    for line, css in parser.styles:
        check_css_text(css, page.parent, root, problems, name, line)
    for line, script in parser.scripts:
        check_script_text(script, problems, name, line)


class OutlineParser(HTMLParser):
    """A lesson's headings, its "On this page" entries, the text of its
    <code> elements and, in the reference section, the rows of its tables.
    Code boxes, scripts and styles are text, as the browser reads them."""

    def __init__(self) -> None:
        super().__init__(convert_charrefs=True)
        self.headings: list[dict] = []  # line, tag, id, text, in_challenge
        self.tocs: list[int] = []  # line of each nav.toc
        self.toc_entries: list[tuple[int, str]] = []  # line, href
        self.codes: list[tuple[int, str]] = []  # line, text of a <code>
        self.rows: list[dict] = []  # reference rows: line, names, lesson
        self.titles: list[str] = []
        self._raw: str | None = None
        self._stack: list[tuple[str, set[str]]] = []  # tag, classes
        self._heading: dict | None = None
        self._code: list | None = None
        self._in_reference = False
        self._row: dict | None = None
        self._cell: list | None = None  # kind, text, code names
        self._title: list[str] | None = None

    def _inside(self, tag: str, cls: str) -> bool:
        return any(t == tag and cls in c for t, c in self._stack)

    def handle_starttag(self, tag: str, attrs: list[tuple[str, str | None]]) -> None:
        line = self.getpos()[0]
        values = {name: (value or "") for name, value in attrs}
        classes = set(values.get("class", "").split())
        if tag in ("textarea", "script", "style", "title"):
            self.set_cdata_mode(tag)
            self._raw = tag
            if tag == "title":
                self._title = []
            return
        if tag in ("h2", "h3"):
            if tag == "h2":
                self._in_reference = values.get("id") == "reference"
            self._heading = {"line": line, "tag": tag, "id": values.get("id"), "text": [],
                             "in_challenge": self._inside("div", "challenge")}
        elif tag == "nav" and "toc" in classes:
            self.tocs.append(line)
        elif tag == "a" and self._inside("nav", "toc"):
            self.toc_entries.append((line, values.get("href", "")))
        elif tag == "code" and self._code is None:
            self._code = [line, []]
        elif tag == "tr" and self._in_reference:
            self._row = {"line": line, "names": [], "lesson": ""}
        elif tag in ("th", "td") and self._row is not None:
            self._cell = [tag, values.get("scope"), []]
        if tag not in _VOID_ELEMENTS:
            self._stack.append((tag, classes))

    def handle_endtag(self, tag: str) -> None:
        if self._raw:
            if tag == self._raw:
                if tag == "title" and self._title is not None:
                    self.titles.append("".join(self._title).strip())
                    self._title = None
                self._raw = None
            return
        if self._heading and tag == self._heading["tag"]:
            self._heading["text"] = " ".join("".join(self._heading["text"]).split())
            self.headings.append(self._heading)
            self._heading = None
        elif tag == "code" and self._code is not None:
            text = "".join(self._code[1])
            self.codes.append((self._code[0], text))
            if self._cell is not None and self._cell[0] == "th" and self._cell[1] == "row":
                self._row["names"].append(" ".join(text.split()))
            self._code = None
        elif tag in ("th", "td") and self._cell is not None:
            if tag == "td":
                self._row["lesson"] = " ".join("".join(self._cell[2]).split())
            self._cell = None
        elif tag == "tr" and self._row is not None:
            if self._row["names"]:
                self.rows.append(self._row)
            self._row = None
        for i in range(len(self._stack) - 1, -1, -1):
            if self._stack[i][0] == tag:
                del self._stack[i:]
                break

    def handle_data(self, data: str) -> None:
        if self._raw:
            if self._title is not None:
                self._title.append(data)
            return
        if self._heading:
            self._heading["text"].append(data)
        if self._code is not None:
            self._code[1].append(data)
        if self._cell is not None:
            self._cell[2].append(data)


class _TagCollector(HTMLParser):
    """The HTML elements whose start tags a piece of code holds."""

    def __init__(self) -> None:
        super().__init__(convert_charrefs=True)
        self.found: dict[str, int] = {}  # name, line of its first start tag
        self._foreign = 0  # depth inside svg or math

    def handle_starttag(self, tag: str, attrs) -> None:
        if not self._foreign:
            self.found.setdefault(tag, self.getpos()[0])
        if tag in ("svg", "math") or self._foreign:
            self._foreign += 1

    def handle_startendtag(self, tag: str, attrs) -> None:
        if not self._foreign:
            self.found.setdefault(tag, self.getpos()[0])

    def handle_endtag(self, tag: str) -> None:
        if self._foreign:
            self._foreign -= 1


def tags_in_code(code: str) -> dict[str, int]:
    """Element name and the line (from 1) of its first start tag in `code`."""
    collector = _TagCollector()
    collector.feed(code)
    collector.close()
    return collector.found


REFERENCE_PAGE = SECTION_PAGES[-1]
NOT_TAUGHT = "not taught here"
TITLE_PREFIX = "Tagwise — "


def check_toc(name: str, outline: OutlineParser, problems: Problems) -> None:
    h2s = [h for h in outline.headings if h["tag"] == "h2"]
    if not h2s:
        return
    if len(outline.tocs) != 1:
        problems.add(name, f'has {len(outline.tocs)} "On this page" lists (<nav class="toc">); '
                     "a lesson opens with exactly one")
        return
    if outline.tocs[0] > h2s[0]["line"]:
        problems.add(f"{name}:{outline.tocs[0]}", '"On this page" comes after the first h2: '
                     "it belongs at the top of the lesson")
    targets = {h["id"] for h in outline.headings if h["id"]}
    listed = set()
    for line, href in outline.toc_entries:
        target = unquote(href[1:]) if href.startswith("#") else None
        if target not in targets:
            problems.add(f"{name}:{line}", f'"On this page" entry {href!r} points at no h2 or h3 '
                         "heading of the page")
        listed.add(target)
    for heading in outline.headings:
        wanted = heading["tag"] == "h2" or heading["in_challenge"]
        if wanted and (not heading["id"] or heading["id"] not in listed):
            why = "has no id to link to" if not heading["id"] else "has no entry"
            problems.add(f"{name}:{heading['line']}", f"{heading['tag']} {heading['text']!r} {why} "
                         'in "On this page"')


def shown_elements(page: Path, outline: OutlineParser) -> dict[str, int]:
    """The elements a lesson shows in code, with the line of the first."""
    shown: dict[str, int] = {}
    boxes = PageParser()
    boxes.feed(page.read_text(encoding="utf-8"))
    boxes.close()
    for first_line, code in [(line + 1, code) for line, _, _, code in boxes.code_boxes] + outline.codes:
        for tag, line in tags_in_code(code).items():
            shown.setdefault(tag, first_line + line - 1)
    return shown


def check_reference(root: Path, outlines: dict[str, tuple[Path, OutlineParser]],
                    problems: Problems) -> None:
    if REFERENCE_PAGE not in outlines:
        return
    reference = outlines[REFERENCE_PAGE][1]
    if not reference.rows:
        problems.add(REFERENCE_PAGE, 'has no element reference (tables under <h2 id="reference">)')
        return
    lessons = {}
    shown = {}
    for name, (page, outline) in outlines.items():
        title = next(iter(outline.titles), "")
        lessons[title.removeprefix(TITLE_PREFIX)] = name
        shown[name] = shown_elements(page, outline)
    listed: dict[str, int] = {}
    for row in reference.rows:
        where = f"{REFERENCE_PAGE}:{row['line']}"
        for element in row["names"]:
            if element in listed:
                problems.add(where, f"the reference lists <{element}> twice")
            listed[element] = row["line"]
        taught = [part.strip() for part in row["lesson"].split(",") if part.strip()]
        if not taught:
            problems.add(where, f"the reference names no lesson (or {NOT_TAUGHT!r}) for "
                         f"<{', '.join(row['names'])}>")
        for lesson in taught:
            if lesson == NOT_TAUGHT:
                continue
            page = lessons.get(lesson)
            if page is None:
                problems.add(where, f"the reference names {lesson!r}, which is no lesson's title")
                continue
            named = {" ".join(text.split()) for _, text in outlines[page][1].codes}
            for element in row["names"]:
                if element not in shown[page] and element not in named:
                    problems.add(where, f"the reference files <{element}> under {lesson}, which "
                                 "neither shows it in code nor names it")
    for name, elements in sorted(shown.items()):
        for element, line in sorted(elements.items(), key=lambda item: item[1]):
            if element not in listed:
                problems.add(f"{name}:{line}", f"<{element}> is shown in code but is not in the "
                             f"element reference of {REFERENCE_PAGE}")
                listed[element] = 0  # once is enough


def check_tree(root: Path, *, require_sections: bool = True) -> list[str]:
    problems = Problems()
    if require_sections:
        for page in SECTION_PAGES:
            if not (root / page).is_file():
                problems.add(page, "missing: the program stops when a section's page is absent")
    outlines = {}
    for page in sorted(root.glob("*.dat")):
        check_page(page, root, problems)
        outline = OutlineParser()
        outline.feed(page.read_text(encoding="utf-8"))
        outline.close()
        check_toc(page.name, outline, problems)
        outlines[page.name] = (page, outline)
    check_reference(root, outlines, problems)
    for framed in sorted(p for p in root.glob("assets/**/*") if p.suffix.lower() in (".html", ".htm")):
        check_framed_page(framed, root, problems)
    for sheet in sorted(root.glob("assets/**/*.css")):
        name = sheet.relative_to(root).as_posix()
        check_css_text(sheet.read_text(encoding="utf-8"), sheet.parent, root, problems, name)
    for script in sorted(root.glob("assets/**/*.js")):
        name = script.relative_to(root).as_posix()
        check_script_text(script.read_text(encoding="utf-8"), problems, name)
    return problems.lines


def main(argv: list[str]) -> int:
    root = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parent.parent / "pages"
    if not root.is_dir():
        print(f"check_pages: no folder {root}", file=sys.stderr)
        return 2
    problems = check_tree(root)
    for line in problems:
        print(line)
    pages = len(list(root.glob("*.dat")))
    print(f"check_pages: {pages} pages, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
