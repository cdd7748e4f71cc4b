#pragma once

#include "host/qmlinstances.h"

#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

class ThreadPage;
class ThreadStore;

// The thread view's keyboard: the reader's keys (J/K, U, [ and ]) and the jump box ("Jump to
// No."), moving through the page's ordered posts with its one way to jump, scrollToPost.
class ThreadKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool jumpBoxOpen READ jumpBoxOpen NOTIFY jumpBoxChanged)
    Q_PROPERTY(QString jumpText READ jumpText WRITE setJumpText NOTIFY jumpBoxChanged)
public:
    static ThreadKeys* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<ThreadKeys>(engine);
    }

    ThreadKeys(ThreadPage& page, const ThreadStore& threads, QObject* parent = nullptr);

    [[nodiscard]] bool jumpBoxOpen() const { return m_jumpBoxOpen; }
    [[nodiscard]] QString jumpText() const { return m_jumpText; }

    // A window key press: whether the view handled it. typing: an input has the focus.
    Q_INVOKABLE bool handleKey(int key, const QString& text, int modifiers, bool typing);
    Q_INVOKABLE void toggleJumpBox();
    Q_INVOKABLE void closeJumpBox();
    void setJumpText(const QString& text);
    // Enter or "Go": jumps when the text names a post of the thread, and closes the box.
    Q_INVOKABLE void submitJump();

signals:
    void jumpBoxChanged();

private:
    void stepFocus(int delta);
    void jumpToReply();
    void jumpToQuoted();

    ThreadPage& m_page;
    const ThreadStore& m_threads;
    bool m_jumpBoxOpen = false;
    QString m_jumpText;
};
