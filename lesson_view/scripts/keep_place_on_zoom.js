// Run in the view's own script world around a change of the page zoom, as
// `keepPlaceOnZoom.remember()` before and `.restore()` after: the page's
// offsets stay the same in CSS pixels while its text reflows, so without
// this the learner would land on text further up or down. As a browser
// does, what was at the top of the view stays there; an element with the
// keyboard that is in view stays where it was in the view instead.
globalThis.keepPlaceOnZoom ??= (() => {
    let anchor = null;

    // What is at the view's top, tried a little lower and at a few points
    // across where that is nothing but the page or a gap between blocks.
    function atTop() {
        for (let y = 1; y < innerHeight / 3; y += 8) {
            for (const across of [0.5, 0.3, 0.7, 0.15, 0.85]) {
                const x = innerWidth * across;
                const element = document.elementFromPoint(x, y);
                if (!element || element === document.documentElement || element === document.body)
                    continue;
                const whole = element.getBoundingClientRect();
                // A heading or a line is kept by its own box; a longer block,
                // by the line of its text at the top.
                if (whole.height > 0 && whole.height <= innerHeight / 3)
                    return {box: () => element.getBoundingClientRect(), top: whole.top, share: 0};
                const position = document.caretRangeFromPoint(x, y);
                const text = position && position.startContainer;
                if (text && text.nodeType === Node.TEXT_NODE && element.contains(text) &&
                    position.startOffset < text.length) {
                    const glyph = document.createRange();
                    glyph.setStart(text, position.startOffset);
                    glyph.setEnd(text, position.startOffset + 1);
                    const box = glyph.getBoundingClientRect();
                    if (box.height > 0 && box.bottom > 0)
                        return {box: () => glyph.getBoundingClientRect(), top: box.top, share: 0};
                }
                if (whole.height > 0 && whole.height < innerHeight * 4)
                    return {box: () => element.getBoundingClientRect(), top: whole.top, share: 0};
            }
        }
        return null;
    }

    function focused() {
        const element = document.activeElement;
        if (!element || element === document.body || element === document.documentElement)
            return null;
        const box = element.getBoundingClientRect();
        if (box.height <= 0 || box.bottom <= 0 || box.top >= innerHeight) return null;
        // The part of it in view, by its share of the view's height.
        return {
            box: () => element.getBoundingClientRect(),
            top: 0,
            share: Math.max(box.top, 0) / innerHeight,
            within: (Math.max(box.top, 0) - box.top) / box.height,
        };
    }

    function place() {
        if (!anchor) return;
        const box = anchor.box();
        if (!box.height && !box.width) return;
        const point = box.top + (anchor.within ?? 0) * box.height;
        const wanted = anchor.top + anchor.share * innerHeight;
        // Whole pixels: a fraction of one is dropped, and would be every time.
        const by = Math.round(point - wanted);
        if (by) scrollBy({top: by, behavior: 'instant'});
    }

    return {
        remember() {
            // A second step before the page has settled keeps the first's place.
            if (anchor && anchor.pending) return;
            anchor = focused() || atTop();
            if (anchor && anchor.within === undefined) {
                const box = anchor.box();
                anchor.within = box.height > 0 ? (anchor.top - box.top) / box.height : 0;
            }
        },
        restore() {
            if (!anchor) return;
            place();
            // The new size reaches the page's layout, and its own scripts
            // (an editor measuring its lines), over the next frames: the
            // place is kept through them, unless the learner moves first.
            anchor.pending = true;
            const kept = anchor;
            // Result frames that fit their height to their content answer late.
            const until = performance.now() + 1500;
            let left = scrollY;
            const stop = (event) => {
                // Ctrl, held for the next step, is no move of the learner's.
                if (event && ['Control', 'Shift', 'Alt', 'Meta'].includes(event.key)) return;
                if (anchor === kept) anchor = null;
                for (const type of ['wheel', 'keydown', 'pointerdown', 'touchstart'])
                    removeEventListener(type, stop, true);
            };
            for (const type of ['wheel', 'keydown', 'pointerdown', 'touchstart'])
                addEventListener(type, stop, {capture: true, passive: true});
            const frame = () => {
                if (anchor !== kept) return;
                // Scrolled by the learner (a scroll bar dragged) or the page.
                if (Math.abs(scrollY - left) >= 1) return stop();
                place();
                left = scrollY;
                if (performance.now() < until) requestAnimationFrame(frame);
                else stop();
            };
            requestAnimationFrame(frame);
        },
    };
})();
