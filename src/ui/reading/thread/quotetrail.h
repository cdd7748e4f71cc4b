#pragma once

#include "host/qmlinstances.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

class ThreadPage;

// The open thread's back stack of quote jumps. Following a quote link (or a backlink) from one
// post to another of the same thread scrolls there through ThreadPage and remembers the post the
// reader left; "↩ back to No.X" returns to the latest of them and forgets it, so a reader who
// followed three quotes retraces them with three presses. Opening another thread forgets the
// trail.
class QuoteTrail : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY trailChanged)
    // The post "back" returns to, or null.
    Q_PROPERTY(QVariant backPostNo READ backPostNoValue NOTIFY trailChanged)
    // "↩ back to No." + that post, or empty while there is nowhere to go back to.
    Q_PROPERTY(QString backText READ backText NOTIFY trailChanged)
public:
    static QuoteTrail* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<QuoteTrail>(engine);
    }
    // The oldest steps are forgotten beyond this many.
    static constexpr qsizetype maxDepth = 100;

    explicit QuoteTrail(ThreadPage& page, QObject* parent = nullptr);

    [[nodiscard]] bool canGoBack() const { return !m_trail.isEmpty(); }
    [[nodiscard]] QVariant backPostNoValue() const;
    [[nodiscard]] QString backText() const;
    // The posts to return to, the latest last.
    [[nodiscard]] const QList<qint64>& trail() const { return m_trail; }

    // A quote link or backlink in the card of `fromPostNo` was pressed: the page jumps to
    // `toPostNo` (scrollToPost), and when it did, the trail keeps `fromPostNo` (once, when the
    // reader jumps again from where the last step left off).
    Q_INVOKABLE void follow(qint64 fromPostNo, qint64 toPostNo);
    // Back to the post the latest jump left; nothing when the trail is empty.
    Q_INVOKABLE void back();
    Q_INVOKABLE void clear();

signals:
    void trailChanged();

private:
    ThreadPage& m_page;
    QList<qint64> m_trail;
};
