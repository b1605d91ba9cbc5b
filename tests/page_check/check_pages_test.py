#!/usr/bin/env python3
"""The page reference check must catch each fault it exists for.

Every case builds a small pages folder in a temporary directory, runs the
check on it and compares the problems found with the one expected.
"""

import sys
import tempfile
import unittest
from pathlib import Path

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))
import check_pages  # noqa: E402

HEAD = ('<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>T</title>'
        '<link rel="stylesheet" href="assets/lesson.css"><script src="assets/lesson.js"></script>')


def page(body, head=""):
    return f"{HEAD}{head}</head><body>\n{body}\n</body></html>\n"


KIT = {
    "assets/lesson.css": "body { background: url(pic.png); }\n",
    "assets/lesson.js": "document.documentElement.classList.add('js');\n",
    "assets/pic.png": "not really a picture",
}

# A page of a small site the lessons frame: it links its siblings and
# loads its own stylesheet and picture, as a site of its own folder does.
SITE_PAGE = """<!DOCTYPE html><html lang="en"><head><title>Site</title>
<link rel="stylesheet" href="site.css"></head><body id="top">
<header><img src="logo.png" alt=""> <a href="index.html">Home</a> <a href="about.html#team">About</a>
<a href="#top">Top</a></header></body></html>
"""
ABOUT_PAGE = '<!DOCTYPE html><html lang="en"><title>About</title><p id="team">The team</p></html>\n'

# name, files (over KIT), expected problem text, or None when the tree is fine
CASES = [
    ("well-formed page passes", {"01.dat": page("""
<p id="top">A picture <img src="assets/pic.png" alt="p"> and an inline one
<img src="data:image/gif;base64,R0lGODlhAQABAAAAACw=" alt="">.</p>
<p style="background: url('assets/pic.png')">Back to <a href="#top">the top</a>.</p>
<pre><code>&lt;script src="https://cdn.example.com/lib.js"&gt;&lt;/script&gt;</code></pre>
<div class="tryit"><label for="t">Try</label><textarea id="t" rows="2">
<p>Visit <a href="https://example.com/">example.com</a> or //example.org.</p>
<img src="assets/missing-on-purpose.png" alt="broken">
</textarea></div>
<form><textarea name="notes"><img src="https://example.com/x.png"></textarea></form>
<ul><li>no end tags<li>here</ul>
<section class="quiz"><fieldset class="question"><legend>Q</legend>
<div class="choice" data-correct><label><input type="radio" name="q1"> A</label>
<p class="why">Yes<br>indeed.</p></div>
<div class="choice"><label><input type="radio" name="q1"> B</label><p class="why">No.</div>
</fieldset></section>
""", head="<style>p { border-image: url(\"assets/pic.png\") 1; }</style>")}, None),
    ("missing image file", {"01.dat": page('<img src="assets/nope.png" alt="">')},
     "01.dat:2: reference 'assets/nope.png': no such file under pages/"),
    ("image from the web", {"01.dat": page('<img src="http://example.com/a.png" alt="">')},
     "01.dat:2: absolute reference 'http://example.com/a.png'"),
    ("script from a CDN", {"01.dat": page('<script src="//cdn.example.com/lib.js"></script>')},
     "01.dat:2: network reference '//cdn.example.com/lib.js'"),
    ("reference out of the pages folder",
     {"01.dat": page('<img src="../outside.png" alt="">'), "../outside.png": "x"},
     "01.dat:2: reference '../outside.png' leaves the pages folder"),
    ("absolute path", {"01.dat": page('<img src="/usr/share/pixmaps/debian-logo.png" alt="">')},
     "01.dat:2: absolute path '/usr/share/pixmaps/debian-logo.png'"),
    ("file URL", {"01.dat": page('<img src="file:///etc/hosts" alt="">')},
     "01.dat:2: absolute reference 'file:///etc/hosts'"),
    ("url() in a style attribute to a missing file",
     {"01.dat": page('<p style="background: url(assets/gone.png)">x</p>')},
     "01.dat:2: reference 'assets/gone.png': no such file under pages/"),
    ("url() in a style element to the web",
     {"01.dat": page("", head="<style>\nbody { background: url('https://example.com/b.png') }</style>")},
     "01.dat:2: absolute reference 'https://example.com/b.png'"),
    ("stylesheet url() to a missing file",
     {"assets/lesson.css": "body {}\nh1 { background: url(\"ribbon.png\"); }\n", "01.dat": page("")},
     "assets/lesson.css:2: reference 'ribbon.png': no such file under pages/"),
    ("stylesheet importing a web font",
     {"assets/lesson.css": "@import 'https://fonts.example.com/css';\n", "01.dat": page("")},
     "assets/lesson.css:1: absolute reference 'https://fonts.example.com/css'"),
    ("second srcset candidate from the web",
     {"01.dat": page('<img src="assets/pic.png" srcset="assets/pic.png 1x, https://example.com/p2.png 2x" alt="">')},
     "01.dat:2: absolute reference 'https://example.com/p2.png'"),
    ("video poster from the web",
     {"01.dat": page('<video controls poster="https://example.com/p.jpg"></video>')},
     "01.dat:2: absolute reference 'https://example.com/p.jpg'"),
    ("object data missing", {"01.dat": page('<object data="assets/clip.svg"></object>')},
     "01.dat:2: reference 'assets/clip.svg': no such file under pages/"),
    ("link to the web", {"01.dat": page('<a href="https://example.com/">out</a>')},
     "01.dat:2: absolute reference 'https://example.com/'"),
    ("link to another section", {"01.dat": page('<a href="02.dat">next</a>'), "02.dat": page("")},
     "01.dat:2: link '02.dat': pages do not link"),
    ("link to an id that does not exist", {"01.dat": page('<a href="#quiz">quiz</a>')},
     "01.dat:2: link to #quiz, which is no id on this page"),
    ("live example that loads from the web", {"01.dat": page("""<div class="tryit"><textarea rows="2">
<p>Fine</p>
<img src="https://example.com/cat.jpg" alt="cat">
</textarea></div>""")},
     "01.dat:4 (live example): absolute reference 'https://example.com/cat.jpg'"),
    ("storage in the page script",
     {"assets/lesson.js": "let x = 1;\nlocalStorage.setItem('a', x);\n", "01.dat": page("")},
     "assets/lesson.js:2: uses localStorage"),
    ("cookie in an inline script", {"01.dat": page("<script>\ndocument.cookie = 'a=1';\n</script>")},
     "01.dat:3: uses document.cookie"),
    ("session storage in a handler attribute",
     {"01.dat": page('<button type="button" onclick="sessionStorage.clear()">x</button>')},
     "01.dat:2: uses sessionStorage"),
    ("network request in the page script",
     {"assets/lesson.js": "fetch('data.json');\n", "01.dat": page("")},
     "assets/lesson.js:1: uses fetch()"),
    ("quiz question without a right answer", {"01.dat": page("""<section class="quiz">
<fieldset class="question"><legend>Q</legend>
<div class="choice"><label><input type="radio" name="q1"> A</label><p class="why">No.</p></div>
<div class="choice"><label><input type="radio" name="q1"> B</label><p class="why">No.</p></div>
</fieldset></section>""")},
     "01.dat:3: quiz question has 0 answer(s) marked data-correct"),
    ("quiz answer without an explanation", {"01.dat": page("""<section class="quiz">
<fieldset class="question"><legend>Q</legend>
<div class="choice" data-correct><label><input type="radio" name="q1"> A</label><p class="why">Yes.</p></div>
<div class="choice"><label><input type="radio" name="q1"> B</label></div>
</fieldset></section>""")},
     "01.dat:3: quiz question has 1 answer(s) without"),
    ("framed site under assets links its own files",
     {"01.dat": page(""), "assets/site/index.html": SITE_PAGE,
      "assets/site/about.html": ABOUT_PAGE, "assets/site/site.css": "h1 { background: url(logo.png) }\n",
      "assets/site/logo.png": "x"}, None),
    ("framed site under assets with a broken link",
     {"01.dat": page(""), "assets/site/index.html": SITE_PAGE.replace('"about.html#team"', '"abuot.html#team"'),
      "assets/site/about.html": ABOUT_PAGE, "assets/site/site.css": "", "assets/site/logo.png": "x"},
     "assets/site/index.html:3: reference 'abuot.html#team': no such file under pages/"),
    ("framed site under assets with a picture that is not there",
     {"01.dat": page(""), "assets/site/index.html": SITE_PAGE, "assets/site/about.html": ABOUT_PAGE,
      "assets/site/site.css": ""},
     "assets/site/index.html:3: reference 'logo.png': no such file under pages/"),
    ("framed page under assets loading from the web",
     {"01.dat": page(""), "assets/framed.htm": '<!DOCTYPE html>\n<script src="https://cdn.example.com/x.js"></script>'},
     "assets/framed.htm:2: absolute reference 'https://cdn.example.com/x.js'"),
    ("framed page under assets linking out of the pages folder",
     {"01.dat": page(""), "assets/framed.html": '<!DOCTYPE html>\n<a href="../../secret.html">x</a>',
      "../secret.html": "x"},
     "assets/framed.html:2: reference '../../secret.html' leaves the pages folder"),
    ("framed page under assets linking to an id it does not have",
     {"01.dat": page(""), "assets/framed.html": '<!DOCTYPE html>\n<a href="#menu">menu</a>'},
     "assets/framed.html:2: link to #menu, which is no id on this page"),
    ("page without the kit stylesheet",
     {"01.dat": '<!DOCTYPE html><html lang="en"><head><title>T</title>'
                '<script src="assets/lesson.js"></script></head><body></body></html>'},
     "01.dat: does not link the shared stylesheet assets/lesson.css"),
]


def toc(*targets):
    items = "".join(f'<li><a href="#{t}">{t}</a></li>' for t in targets)
    return f'<nav class="toc" aria-labelledby="toc-heading"><p id="toc-heading">On this page</p><ul>{items}</ul></nav>\n'


LESSON = """<h2 id="one">One</h2><p id="note">A note.</p>
<h3 id="part">A part</h3>
<div class="challenge" data-challenge><h3 id="challenge">Challenge: a task</h3></div>
<h2 id="two">Two</h2>"""

# "On this page" against the headings of its lesson.
CASES += [
    ("every h2 and the challenge listed", {"01.dat": page(toc("one", "part", "challenge", "two") + LESSON)}, None),
    ("a page without topics needs no list", {"01.dat": page("<h1>T</h1><p>Text.</p>")}, None),
    ("a lesson without the list", {"01.dat": page(LESSON)}, '01.dat: has 0 "On this page" lists'),
    ("two lists", {"01.dat": page(toc("one", "challenge", "two") * 2 + LESSON)},
     '01.dat: has 2 "On this page" lists'),
    ("the list below the first topic",
     {"01.dat": page(LESSON.replace('<h2 id="two">', toc("one", "challenge", "two") + '<h2 id="two">'))},
     '01.dat:5: "On this page" comes after the first h2'),
    ("an entry that points at no heading", {"01.dat": page(toc("one", "note", "challenge", "two") + LESSON)},
     "01.dat:2: \"On this page\" entry '#note' points at no h2 or h3 heading"),
    ("an h2 without an entry", {"01.dat": page(toc("one", "challenge") + LESSON)},
     "01.dat:6: h2 'Two' has no entry in \"On this page\""),
    ("an h2 without an id", {"01.dat": page(toc("one", "challenge") + LESSON.replace(' id="two"', ""))},
     "01.dat:6: h2 'Two' has no id to link to"),
    ("the challenge without an entry", {"01.dat": page(toc("one", "two") + LESSON)},
     "01.dat:5: h3 'Challenge: a task' has no entry"),
]


def lesson(title, body):
    return page(body).replace("<title>T</title>", f"<title>Tagwise — {title}</title>")


def reference(*rows):
    """The last lesson with a reference table of (element names, lessons) rows."""
    cells = "".join(f'<tr><th scope="row">{", ".join(f"<code>{n}</code>" for n in names)}</th>'
                    f"<td>What it is for</td><td>{lessons}</td></tr>\n" for names, lessons in rows)
    return lesson("Conclusion", toc("reference", "after") + '<h2 id="reference">Element reference</h2>\n'
                  f"<table>\n{cells}</table>\n"
                  '<h2 id="after">After</h2><table><tr><th scope="row"><code>big</code></th><td>x</td></tr></table>')


# The code of Basics shows p, em, strong and an svg drawing; its prose names
# abbr without showing it.
BASICS = lesson("Basics", """<p>Write <code>&lt;strong&gt;Hot!&lt;/strong&gt;</code> or
<code>abbr</code>.</p>
<div class="tryit"><label for="b">B</label><textarea id="b" rows="2">
<p>Some <em>stressed</em> words.</p>
<svg width="10" height="10"><rect width="5" height="5"/><circle r="2"></circle></svg>
</textarea></div>""")
FULL = [(["p"], "Basics"), (["em", "strong"], "Basics"), (["svg"], "Basics")]

# The element reference against what the lessons show in code.
CASES += [
    ("every element shown is in the reference", {"02.dat": BASICS, "14.dat": reference(*FULL)}, None),
    ("an element not taught, and one named in prose only",
     {"02.dat": BASICS, "14.dat": reference(*FULL, (["canvas"], "not taught here"), (["abbr"], "Basics"))}, None),
    ("an element of a code box missing", {"02.dat": BASICS, "14.dat": reference(FULL[0], (["strong"], "Basics"), FULL[2])},
     "02.dat:5: <em> is shown in code but is not in the element reference of 14.dat"),
    ("an element of inline code missing", {"02.dat": BASICS, "14.dat": reference(FULL[0], (["em"], "Basics"), FULL[2])},
     "02.dat:2: <strong> is shown in code but is not in the element reference"),
    ("the svg element missing (its shapes are SVG's own)", {"02.dat": BASICS, "14.dat": reference(*FULL[:2])},
     "02.dat:6: <svg> is shown in code but is not in the element reference"),
    ("an element filed under a lesson that does not teach it",
     {"02.dat": BASICS, "14.dat": reference(*FULL, (["details"], "Basics"))},
     "14.dat:8: the reference files <details> under Basics, which neither shows it in code nor names it"),
    ("a lesson that does not exist", {"02.dat": BASICS, "14.dat": reference(*FULL[:2], (["svg"], "Basics, Drawing"))},
     "14.dat:7: the reference names 'Drawing', which is no lesson's title"),
    ("a row without its lesson", {"02.dat": BASICS, "14.dat": reference(*FULL[:2], (["svg"], ""))},
     "14.dat:7: the reference names no lesson (or 'not taught here') for <svg>"),
    ("an element listed twice", {"02.dat": BASICS, "14.dat": reference(*FULL, (["p"], "Basics"))},
     "14.dat:8: the reference lists <p> twice"),
    ("a last lesson without a reference", {"02.dat": BASICS, "14.dat": lesson("Conclusion", "<p>Bye.</p>")},
     '14.dat: has no element reference'),
]

# A code box's rows against its lines of code, counted as the browser reads
# the box: rows attribute (None: none), text between the tags, the problem
# expected or None.
THREE = "\n<p>a</p>\n<p>b</p>\n<p>c</p>\n"
ROWS_CASES = [
    ("rows as many as the lines", '"3"', THREE, None),
    ("fewer rows than lines", '"2"', THREE, 'code box \'box\' has rows="2" for 3 line(s) of code: set rows="3"'),
    ("more rows than lines", '"4"', THREE, 'code box \'box\' has rows="4" for 3 line(s) of code'),
    ("no rows at all", None, THREE, "code box 'box' has no rows for its 3 line(s) of code"),
    ("code on the line of <textarea>", '"2"', "<p>a</p>\n<p>b</p>\n", None),
    ("only the first newline is dropped", '"2"', "\n\n<p>a</p>\n", None),
    ("a final newline is no line", '"3"', "\n<p>a</p>\n<p>b</p>\n", 'code box \'box\' has rows="3" for 2 line(s)'),
    ("no final newline", '"2"', "\n<p>a</p>\n<p>b</p>", None),
    ("a blank last line is a line", '"3"', "\n<p>a</p>\n<p>b</p>\n\n", None),
    ("entities are characters", '"1"', "\n<p>Milk &amp; honey &lt;b&gt;</p>\n", None),
    ("a newline written as an entity", '"1"', "\n<p>a</p>&#10;<p>b</p>\n", 'code box \'box\' has rows="1" for 2 line(s)'),
]


def build(root, files):
    for name, text in {**KIT, **files}.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")


class CheckPagesTest(unittest.TestCase):
    def test_cases(self):
        for name, files, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as temp:
                root = Path(temp) / "pages"
                build(root, files)
                problems = check_pages.check_tree(root, require_sections=False)
                if expected is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertEqual(len(problems), 1, problems)
                    self.assertTrue(problems[0].startswith(expected), problems)

    def test_code_box_rows_match_its_lines(self):
        places = {
            "live example": '<div class="tryit"><label for="box">B</label>\n<textarea id="box"{}>{}</textarea></div>',
            "solution": '<details class="solution"><summary>S</summary>\n'
                        '<textarea aria-label="box"{} readonly>{}</textarea></details>',
        }
        for place, markup in places.items():
            for name, rows, text, expected in ROWS_CASES:
                attribute = "" if rows is None else f" rows={rows}"
                with self.subTest(f"{place}: {name}"), tempfile.TemporaryDirectory() as temp:
                    root = Path(temp) / "pages"
                    build(root, {"01.dat": page(markup.format(attribute, text))})
                    problems = check_pages.check_tree(root, require_sections=False)
                    if expected is None:
                        self.assertEqual(problems, [])
                    else:
                        self.assertEqual(len(problems), 1, problems)
                        self.assertTrue(problems[0].startswith("01.dat:3: " + expected), problems)

    def test_textareas_that_are_no_code_box_need_no_rows(self):
        with tempfile.TemporaryDirectory() as temp:
            root = Path(temp) / "pages"
            build(root, {"01.dat": page('<form><textarea name="notes">\na\nb\n</textarea></form>')})
            self.assertEqual(check_pages.check_tree(root, require_sections=False), [])

    def test_missing_section_pages_are_named(self):
        with tempfile.TemporaryDirectory() as temp:
            root = Path(temp)
            files = {f"{n:02d}.dat": page("") for n in range(1, 15) if n != 7}
            build(root, {**files, "14.dat": reference((["p"], "not taught here"))})
            self.assertEqual(check_pages.check_tree(root),
                             ["07.dat: missing: the program stops when a section's page is absent"])


if __name__ == "__main__":
    unittest.main(verbosity=2)
