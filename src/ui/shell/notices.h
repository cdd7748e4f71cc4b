#pragma once

#include <QJSValue>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

// Short notices at the bottom of the window ("Saved g-100.md", with a "Show in folder" action):
// one at a time, a newer one replaces the shown one; each goes away by itself after a few seconds
// (kept while the pointer rests on it), by its close control or when its action runs. Any view or
// store may show one.
class Notices : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY changed)
    Q_PROPERTY(bool isError READ isError NOTIFY changed)
public:
    static constexpr int defaultDisplayMs = 5000;
    static constexpr int defaultErrorDisplayMs = 8000;

    // How long a notice and an error stay, in milliseconds.
    explicit Notices(QObject* parent = nullptr, int displayMs = defaultDisplayMs,
                     int errorDisplayMs = defaultErrorDisplayMs);

    [[nodiscard]] bool shown() const { return m_shown; }
    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] QString actionLabel() const { return m_actionLabel; }
    [[nodiscard]] bool isError() const { return m_isError; }

    // From QML: action is a function called without arguments when the action control is pressed.
    Q_INVOKABLE void show(const QString& text, const QString& actionLabel = {}, const QJSValue& action = {});
    void show(const QString& text, const QString& actionLabel, std::function<void()> action);
    Q_INVOKABLE void showError(const QString& text);
    // Runs the shown notice's action, then dismisses it.
    Q_INVOKABLE void runAction();
    Q_INVOKABLE void dismiss();
    // While the pointer rests on the notice it stays; leaving starts its time again.
    Q_INVOKABLE void setHovered(bool hovered);

signals:
    void changed();

private:
    void present(const QString& text, const QString& actionLabel, std::function<void()> action, bool isError);

    bool m_shown = false;
    QString m_text;
    QString m_actionLabel;
    bool m_isError = false;
    std::function<void()> m_action;
    int m_displayMs;
    int m_errorDisplayMs;
    QTimer m_timer;
};
