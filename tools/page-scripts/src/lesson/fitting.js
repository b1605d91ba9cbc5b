// A line too long for its box wraps onto rows of its own, which only
// layout knows: each example's box grows by them where the view has room,
// so that its code shows whole before the editor (which wraps and grows
// alike) takes its place. All read first, then all grown: one layout.
import {exampleAreas} from "./example.js";
import {giveRoom, roomFor} from "./room.js";

// Every example's room, anew: all read, then all given.
function fitRooms(areas) {
    const boxes = areas.map((area) => area.closest(".tryit"));
    const rooms = boxes.map((box) => (box ? roomFor(box) : null));
    boxes.forEach((box, i) => {
        if (box) giveRoom(box, rooms[i]);
    });
}

// The view's height in CSS pixels changes with the zoom.
let refit = 0;
addEventListener("resize", () => {
    cancelAnimationFrame(refit);
    refit = requestAnimationFrame(() => fitRooms(exampleAreas));
});

let fitted = 0;
export function fitCode() {
    const areas = exampleAreas.slice(fitted);
    fitted = exampleAreas.length;
    // The room first (room.js), which the rows then grow into.
    fitRooms(areas);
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
