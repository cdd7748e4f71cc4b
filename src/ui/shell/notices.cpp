/*
 * Keeps a single notice and its timer. All ways of showing one end in present(), which overwrites
 * the fields and restarts the timer; timeout, closing and running the action all leave through
 * dismiss(), which also drops the stored action.
 */
#include "ui/shell/notices.h"

#include "host/logging.h"

Notices::Notices(QObject* parent, int displayMs, int errorDisplayMs)
    : QObject(parent)
    , m_displayMs(displayMs)
    , m_errorDisplayMs(errorDisplayMs) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &Notices::dismiss);
}

void Notices::show(const QString& text, const QString& actionLabel, const QJSValue& action) {
    std::function<void()> run;
    if (action.isCallable()) {
        run = [action] {
            // A script exception comes back as an error value and not as a C++ exception, so it
            // has to be tested for and logged here.
            const QJSValue result = QJSValue(action).call();
            if (result.isError())
                qCWarning(lcShell).noquote() << "a notice action failed:" << result.toString();
        };
    }
    present(text, actionLabel, std::move(run), false);
}

void Notices::show(const QString& text, const QString& actionLabel, std::function<void()> action) {
    present(text, actionLabel, std::move(action), false);
}

void Notices::showError(const QString& text) {
    present(text, {}, {}, true);
}

void Notices::runAction() {
    if (!m_shown)
        return;
    // The action may show a notice of its own: it replaces this one, so take it first.
    const std::function<void()> action = std::exchange(m_action, {});
    // Dismissing after the call instead would take down a notice that the action had just shown.
    dismiss();
    if (action)
        action();
}

void Notices::dismiss() {
    m_timer.stop();
    // Without this return, dismissing twice would emit a change when nothing changed.
    if (!m_shown)
        return;
    m_shown = false;
    m_action = {};
    emit changed();
}

void Notices::setHovered(bool hovered) {
    if (!m_shown)
        return;
    if (hovered)
        m_timer.stop();
    else
        m_timer.start(m_isError ? m_errorDisplayMs : m_displayMs);
}

void Notices::present(const QString& text, const QString& actionLabel, std::function<void()> action,
                      bool isError) {
    m_text = text;
    // A label without an action is dropped, so the view is not given a control that does nothing.
    m_actionLabel = action ? actionLabel : QString();
    m_action = std::move(action);
    m_isError = isError;
    m_shown = true;
    // Starting a running timer restarts it, so a new notice gets its full time whatever the
    // replaced one had left.
    m_timer.start(isError ? m_errorDisplayMs : m_displayMs);
    emit changed();
}
