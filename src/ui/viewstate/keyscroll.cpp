/*
 * Translates a key press into a target scroll offset kept within the view's range, or into nothing
 * when the key or its modifiers do not mean scrolling.
 */
#include "ui/viewstate/keyscroll.h"

#include <Qt>
#include <algorithm>

namespace keyscroll {

// A page leaves one step of overlap and is never shorter than a step: height 600, inset 50 and
// step 40 give 510.
double pageOf(const View& view) {
    return std::max(view.step, view.height - std::max(0.0, view.topInset) - view.step);
}

std::optional<Move> moveFor(int key, int modifiers, const View& view) {
    // Keypad keys carry an extra modifier that would fail the comparisons below.
    const auto held = Qt::KeyboardModifiers(modifiers) & ~Qt::KeypadModifier;
    const double top = view.minY;
    // std::clamp needs its lower bound not to exceed the upper, even when maxY is below minY.
    const double bottom = std::max(view.minY, view.maxY);
    const auto by = [&](double delta) {
        return Move{std::clamp(view.contentY + delta, top, bottom), Edge::None};
    };
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (held != Qt::NoModifier)
            return std::nullopt;
        return by(key == Qt::Key_Up ? -view.step : view.step);
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (held != Qt::NoModifier)
            return std::nullopt;
        return by(key == Qt::Key_PageUp ? -pageOf(view) : pageOf(view));
    case Qt::Key_Space:
        if (held != Qt::NoModifier && held != Qt::ShiftModifier)
            return std::nullopt;
        return by(held == Qt::ShiftModifier ? -pageOf(view) : pageOf(view));
    case Qt::Key_Home:
    case Qt::Key_End:
        if (held != Qt::NoModifier && held != Qt::ControlModifier)
            return std::nullopt;
        return key == Qt::Key_Home ? Move{top, Edge::Top} : Move{bottom, Edge::Bottom};
    default:
        return std::nullopt;
    }
}

} // namespace keyscroll
