/*
 * Keeps a stack of the posts a reader left by following quotes. follow pushes after a successful
 * jump and back pops and scrolls there without pushing, so going back never lengthens the trail.
 * The page is held by reference and has to outlive this object.
 */
#include "ui/reading/thread/quotetrail.h"

#include "ui/reading/thread/threadpage.h"

QuoteTrail::QuoteTrail(ThreadPage& page, QObject* parent)
    : QObject(parent)
    , m_page(page) {
    connect(&page, &ThreadPage::threadOpened, this, &QuoteTrail::clear);
}

QVariant QuoteTrail::backPostNoValue() const {
    return m_trail.isEmpty() ? QVariant() : QVariant(m_trail.last());
}

QString QuoteTrail::backText() const {
    return m_trail.isEmpty() ? QString() : QStringLiteral("↩ back to No.%1").arg(m_trail.last());
}

void QuoteTrail::follow(qint64 fromPostNo, qint64 toPostNo) {
    // The scroll comes first because the focused post afterwards is what tells whether the jump
    // took place.
    m_page.scrollToPost(toPostNo);
    // A post the thread does not have is no jump.
    if (m_page.focusedPostNo() != toPostNo || fromPostNo == toPostNo)
        return;
    // After following 5 to 3 and then 5 to 7, the trail holds 5 once.
    if (!m_trail.isEmpty() && m_trail.last() == fromPostNo)
        return;
    m_trail.append(fromPostNo);
    if (m_trail.size() > maxDepth)
        m_trail.remove(0, m_trail.size() - maxDepth);
    emit trailChanged();
}

void QuoteTrail::back() {
    if (m_trail.isEmpty())
        return;
    // Popped before the signal, so bindings already see the next step, and before the scroll, so
    // the target no longer depends on the list.
    const qint64 target = m_trail.takeLast();
    emit trailChanged();
    m_page.scrollToPost(target);
}

void QuoteTrail::clear() {
    if (m_trail.isEmpty())
        return;
    m_trail.clear();
    emit trailChanged();
}
