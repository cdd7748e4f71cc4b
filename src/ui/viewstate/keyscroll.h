#pragma once

#include <optional>

// The standard scrolling keys of a scrolled view (a list, a grid, a scrolled page) as a rule
// table: Up/Down move one step, Page Up/Page Down and Shift+Space/Space one page (the visible
// height below a floating header, less one step of overlap so the last lines stay in view),
// Home/End (also with Ctrl) to the top and the bottom. Other keys, and these keys with other
// modifiers, are not scrolling keys.
namespace keyscroll {

struct View {
    double contentY = 0; // the offset shown now
    double minY = 0;     // the offset at the top
    double maxY = 0;     // the offset at the bottom; below minY counts as minY
    double height = 0;   // the viewport's height
    double topInset = 0; // the part of the viewport a floating header covers
    double step = 48;    // one arrow press
};

enum class Edge { None, Top, Bottom };

struct Move {
    double contentY = 0;
    Edge edge = Edge::None; // Home and End: item views settle at their real ends
};

// One page for this view.
[[nodiscard]] double pageOf(const View& view);

// Where the key (Qt::Key) with these modifiers (Qt::KeyboardModifiers) takes the view; nothing
// when it is not a scrolling key.
[[nodiscard]] std::optional<Move> moveFor(int key, int modifiers, const View& view);

} // namespace keyscroll
