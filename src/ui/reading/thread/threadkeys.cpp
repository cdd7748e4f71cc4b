/*
 * Maps key presses to scrolls of the thread page and runs the jump box, where a post number is
 * typed. Steps and reply jumps start from the page's focused post and end in its scrollToPost().
 * The box's open state and text share one change signal. A recognised key counts as handled even
 * when there is nowhere to go, so it is not passed on.
 */
#include "ui/reading/thread/threadkeys.h"

#include "sites/threadstore.h"
#include "ui/reading/thread/threadpage.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// parseInt: optional blanks and sign, then the leading decimal digits.
std::optional<qint64> leadingInteger(const QString& text) {
    // Anchored at the start, so "12abc" gives 12 and "abc12" gives nothing.
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?\\d+)"));
    const auto match = leading.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 number = match.captured(1).toLongLong(&ok);
    // Digits beyond the range of qint64 fail the conversion and count as no number.
    return ok ? std::optional(number) : std::nullopt;
}

} // namespace

ThreadKeys::ThreadKeys(ThreadPage& page, const ThreadStore& threads, QObject* parent)
    : QObject(parent)
    , m_page(page)
    , m_threads(threads) {}

bool ThreadKeys::handleKey(int key, const QString& text, int modifiers, bool typing) {
    // Tested before the typing guard below, so Escape closes the box even while text is being
    // typed.
    if (key == Qt::Key_Escape && m_jumpBoxOpen) {
        closeJumpBox();
        return true;
    }
    if (m_page.viewMode() != u"normal" || typing ||
        (modifiers & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier)))
        return false;
    // Compares the typed character, not the key code, so the brackets work wherever the keyboard
    // layout puts them. Lower-casing lets Shift or Caps Lock pass for the letters.
    const QString pressed = text.toLower();
    if (pressed == u"j") {
        stepFocus(1);
    } else if (pressed == u"k") {
        stepFocus(-1);
    } else if (pressed == u"u") {
        if (const auto firstUnread = m_page.firstUnreadPostNo())
            m_page.scrollToPost(*firstUnread, QStringLiteral("start"));
    } else if (pressed == u"]") {
        jumpToReply();
    } else if (pressed == u"[") {
        jumpToQuoted();
    } else {
        return false;
    }
    return true;
}

void ThreadKeys::stepFocus(int delta) {
    const QList<qint64>& ordered = m_page.orderedPosts();
    if (ordered.isEmpty())
        return;
    const std::optional<qint64> focused = m_page.focusedPostNo();
    // Without a focus, or with a focused post that the ordered list leaves out, stepping forward
    // starts at the first post and stepping back at the last. Otherwise the step stops at the
    // ends: in a list of three, going forward from index 2 stays at 2.
    const qsizetype at = focused ? ordered.indexOf(*focused) : -1;
    qsizetype target = 0;
    if (at < 0)
        target = delta > 0 ? 0 : ordered.size() - 1;
    else
        target = std::clamp<qsizetype>(at + delta, 0, ordered.size() - 1);
    m_page.scrollToPost(ordered.at(target));
}

// The first reply after the focused post, or the first reply when none is later.
void ThreadKeys::jumpToReply() {
    const std::optional<qint64> focused = m_page.focusedPostNo();
    if (!focused)
        return;
    const QList<qint64> replies = m_threads.replyMap().value(*focused);
    if (replies.isEmpty())
        return;
    // From post 100 with replies 90 and 120 this picks 120; with 90 alone it falls back to 90.
    const auto later =
        std::find_if(replies.cbegin(), replies.cend(), [focused](qint64 no) { return no > *focused; });
    m_page.scrollToPost(later != replies.cend() ? *later : replies.first());
}

// The last post the focused one quotes that is in this thread.
void ThreadKeys::jumpToQuoted() {
    const std::optional<qint64> focused = m_page.focusedPostNo();
    if (!focused)
        return;
    const QList<qint64> quoted = m_threads.quoteMap().value(*focused);
    // Quotes of posts elsewhere are passed over: if the last one is not in this thread, the one
    // before it is tried.
    for (auto it = quoted.crbegin(); it != quoted.crend(); ++it) {
        if (m_page.isPostOfThread(*it)) {
            m_page.scrollToPost(*it);
            return;
        }
    }
}

void ThreadKeys::toggleJumpBox() {
    if (m_jumpBoxOpen) {
        closeJumpBox();
        return;
    }
    m_jumpBoxOpen = true;
    emit jumpBoxChanged();
}

void ThreadKeys::closeJumpBox() {
    m_jumpBoxOpen = false;
    m_jumpText.clear();
    emit jumpBoxChanged();
}

void ThreadKeys::setJumpText(const QString& text) {
    // Unchanged text sends no signal, so a field writing back the value it has just read starts no
    // loop.
    if (text == m_jumpText)
        return;
    m_jumpText = text;
    emit jumpBoxChanged();
}

void ThreadKeys::submitJump() {
    const std::optional<qint64> postNo = leadingInteger(m_jumpText);
    // Anything but a number of this thread leaves the box open with its text, ready to be
    // corrected.
    if (!postNo || !m_page.isPostOfThread(*postNo))
        return;
    // Clears m_jumpText, which is why the number is read from it beforehand.
    closeJumpBox();
    m_page.scrollToPost(*postNo);
}
