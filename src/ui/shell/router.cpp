/*
 * Keeps the current location as path, query and hash, with one stack of locations for back and one
 * for forward. Every move ends in setLocation(), which announces leaving, splits and matches the
 * new location and then announces the change; callers adjust the stacks around it. Key and mouse
 * handlers are thin layers over back() and forward().
 */
#include "ui/shell/router.h"

#include <QRegularExpression>
#include <QUrl>

Router::Router(const QString& initialLocation, QList<Route> routes, QObject* parent)
    : QObject(parent)
    , m_routes(std::move(routes)) {
    setLocation(initialLocation.isEmpty() ? QStringLiteral("/") : initialLocation);
}

void Router::setLocation(const QString& location) {
    // The path is empty only during the constructor's call, so that call announces no leaving. The
    // signal must precede the assignments below, while locationKey() still gives the old location.
    if (!m_path.isEmpty())
        emit aboutToLeave(locationKey());
    // The hash is cut off first because a "?" may also stand inside it. "/a?x=1#p5" gives the path
    // "/a", the query "?x=1" and the hash "#p5", delimiters included.
    const qsizetype hashStart = location.indexOf(QLatin1Char('#'));
    const QString beforeHash = hashStart < 0 ? location : location.left(hashStart);
    m_hash = hashStart < 0 ? QString() : location.mid(hashStart);
    const qsizetype queryStart = beforeHash.indexOf(QLatin1Char('?'));
    m_path = queryStart < 0 ? beforeHash : beforeHash.left(queryStart);
    m_query = queryStart < 0 ? QString() : beforeHash.mid(queryStart);
    if (!m_path.startsWith(QLatin1Char('/')))
        m_path.prepend(QLatin1Char('/'));
    m_match = matchRoute(m_routes, m_path);
    emit locationChanged();
}

void Router::navigate(const QString& location) {
    if (location == locationKey())
        return;
    m_back.append(locationKey());
    // A fresh navigation starts a new branch, so the old forward entries no longer follow from it.
    m_forward.clear();
    setLocation(location);
}

void Router::replace(const QString& location) {
    // Neither stack is touched, so going back skips the replaced location.
    setLocation(location);
}

void Router::back() {
    if (m_back.isEmpty())
        return;
    m_forward.append(locationKey());
    setLocation(m_back.takeLast());
}

void Router::forward() {
    if (m_forward.isEmpty())
        return;
    m_back.append(locationKey());
    setLocation(m_forward.takeLast());
}

void Router::backOrHome() {
    if (canGoBack())
        back();
    else
        navigate(QStringLiteral("/"));
}

bool Router::handleNavigationKey(int key, int modifiers, bool typing) {
    // Arrow keys can carry the keypad flag on some platforms, which would make the comparison with
    // Alt alone fail.
    const auto held = Qt::KeyboardModifiers(modifiers) & ~Qt::KeypadModifier;
    if (key == Qt::Key_Back || (key == Qt::Key_Left && held == Qt::AltModifier)) {
        back();
        // The key counts as handled even when there is no history to go back to.
        return true;
    }
    if (key == Qt::Key_Forward || (key == Qt::Key_Right && held == Qt::AltModifier)) {
        forward();
        return true;
    }
    // While the user types, Backspace is left to the text field.
    if (key == Qt::Key_Backspace && held == Qt::NoModifier && !typing) {
        back();
        return true;
    }
    return false;
}

bool Router::handleNavigationButton(int button) {
    if (button == Qt::BackButton) {
        back();
        return true;
    }
    if (button == Qt::ForwardButton) {
        forward();
        return true;
    }
    return false;
}

QString Router::locationFromArgument(const QString& argument) {
    if (argument.startsWith(QLatin1Char('/')))
        return argument;
    const QUrl url(argument);
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return {};
    // The pattern has no end anchor, so whatever follows the thread number is dropped: the path
    // "/g/thread/100/title" with the fragment "p105" becomes "/board/g/thread/100#p105".
    static const QRegularExpression threadPath(QStringLiteral("^/([A-Za-z0-9]+)/thread/(\\d+)"));
    const auto match = threadPath.match(url.path());
    if (!match.hasMatch())
        return {};
    static const QRegularExpression postAnchor(QStringLiteral("^p\\d+$"));
    const QString anchor = postAnchor.match(url.fragment()).hasMatch() ? u'#' + url.fragment() : QString();
    return QStringLiteral("/board/%1/thread/%2").arg(match.captured(1), match.captured(2)) + anchor;
}

bool Router::isActivePath(const QString& path, const QString& to, bool end) {
    if (path == to)
        return true;
    if (end || to.isEmpty())
        return false;
    // The closing slash limits the prefix to whole segments: "/history" is active for "/history/5"
    // but not for "/history2".
    const QString base = to.endsWith(u'/') ? to : to + u'/';
    return path.startsWith(base);
}
