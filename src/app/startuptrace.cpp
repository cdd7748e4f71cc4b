/*
 * Collects time stamps in one list for the whole process and prints the differences between
 * neighbours when a frame is swapped. With the category's info level off, nothing is recorded or
 * connected.
 */
#include "app/startuptrace.h"

#include "app/launchmeasure.h"

#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QQuickWindow>
#include <QString>
#include <memory>
#include <utility>

Q_LOGGING_CATEGORY(lcStartup, "ostrivane.startup", QtWarningMsg)

namespace {

struct Mark {
    const char* phase;
    double sinceStartMs;
};

QList<Mark>& marks() {
    static QList<Mark> list;
    return list;
}

} // namespace

void StartupTrace::mark(const char* phase) {
    // Stamps count from the process start, not from the previous mark; the report does the
    // subtraction.
    if (lcStartup().isInfoEnabled())
        marks().append({phase, LaunchMeasure::msSinceProcessStart()});
}

void StartupTrace::reportAtFirstFrame(QQuickWindow* window) {
    if (!lcStartup().isInfoEnabled() || window == nullptr)
        return;
    // Shared because the lambda needs the handle of its own connection, which exists only once
    // connect has returned.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(window, &QQuickWindow::frameSwapped, window, [connection] {
        QObject::disconnect(*connection);
        mark("first frame");
        QStringList parts;
        double previous = 0;
        for (const Mark& each : std::as_const(marks())) {
            // Marks at 120 and 200 ms print as 120.0 and 80.0, with 200.0 in all.
            parts << QStringLiteral("%1 %2")
                         .arg(QLatin1String(each.phase))
                         .arg(each.sinceStartMs - previous, 0, 'f', 1);
            previous = each.sinceStartMs;
        }
        qCInfo(lcStartup).noquote() << QStringLiteral("start-up in ms: %1; %2 in all")
                                           .arg(parts.join(QStringLiteral(", ")))
                                           .arg(previous, 0, 'f', 1);
    });
}
