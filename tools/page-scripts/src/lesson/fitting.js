// A line too long for its box wraps onto rows of its own, which only
// layout knows: each example's box grows by them where the view has room,
// so that its code shows whole before the editor (which wraps and grows
// alike) takes its place. All read first, then all grown: one layout.
import {exampleAreas} from "./example.js";

let fitted = 0;
export function fitCode() {
    const areas = exampleAreas.slice(fitted);
    fitted = exampleAreas.length;
    const growth = areas.map((area) => {
        const over = area.scrollHeight - area.clientHeight;
        const style = getComputedStyle(area);
        if (over <= 0 || area.offsetHeight >= Math.floor(parseFloat(style.maxHeight))) return 0;
        return Math.ceil(over / parseFloat(style.lineHeight));
    });
    areas.forEach((area, i) => {
        area.rows += growth[i];
    });
}
