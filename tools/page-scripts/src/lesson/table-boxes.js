// Wide tables. A table in a <div class="table-box"> that is wider than
// the view scrolls sideways inside its box, as most do once the learner
// zooms in. A box that scrolls must be reachable by keyboard, to scroll
// it with the arrow keys: while it scrolls it is in the tab order, a
// region named by its table's caption; once it fits again it leaves the
// tab order, where it would be a stop that does nothing.

function fit(box) {
    const scrolls = box.scrollWidth > box.clientWidth;
    if (scrolls === box.hasAttribute("tabindex")) return;
    if (scrolls) {
        const caption = box.querySelector("caption");
        box.tabIndex = 0;
        box.setAttribute("role", "region");
        box.setAttribute("aria-label", caption ? caption.textContent.replace(/\s+/g, " ").trim() : "Table");
    } else {
        box.removeAttribute("tabindex");
        box.removeAttribute("role");
        box.removeAttribute("aria-label");
    }
}

// The box changes width as the view or the zoom does, its table as its
// text wraps: either may make it scroll or fit.
export function watchTableBoxes() {
    const boxes = document.querySelectorAll(".table-box");
    if (!boxes.length || !("ResizeObserver" in window)) return;
    const observer = new ResizeObserver((entries) => {
        for (const entry of entries) fit(entry.target.closest(".table-box"));
    });
    for (const box of boxes) {
        observer.observe(box);
        const table = box.querySelector("table");
        if (table) observer.observe(table);
    }
}
