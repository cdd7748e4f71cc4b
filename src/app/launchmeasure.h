#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <optional>

class AppController;
class QQuickItem;

// The --measure run: waits until the opened route's view has drawn its content (a thread's posts,
// a catalog's cards, the home overview's tiles), prints one JSON line with the milliseconds from
// process start and from the document's arrival to that frame and the resident memory, and ends
// the program with status 0; a failed load prints the error and ends it with status 1.
class LaunchMeasure : public QObject {
    Q_OBJECT
public:
    static constexpr int timeoutMs = 60000;

    LaunchMeasure(AppController& controller, QString location, QObject* parent = nullptr);

    // Starts watching the window; call once the window exists.
    void start();

    // Milliseconds since the process was started by the system, from /proc.
    [[nodiscard]] static double msSinceProcessStart();
    // VmRSS of this process in KiB; 0 when unknown.
    [[nodiscard]] static qint64 residentKiB();
    // Whether an item named this way is shown under root: a name or, for "p", any "p" + digits.
    [[nodiscard]] static bool showsItem(const QQuickItem* root, const QString& objectName);
    [[nodiscard]] static const QQuickItem* findItem(const QQuickItem* root, const QString& objectName);

signals:
    void finished(int status);

private:
    enum class Kind { Home, Catalog, Thread };
    void watchDocument();
    void checkBeforeFrame();
    void frameShown();
    [[nodiscard]] QString failure() const;
    [[nodiscard]] bool contentReady() const;
    void finish(const QString& json, int status);

    AppController& m_controller;
    QString m_location;
    Kind m_kind = Kind::Home;
    QElapsedTimer m_clock;
    std::optional<qint64> m_documentAt; // m_clock time the document arrived
    bool m_contentInFrame = false;
    bool m_done = false;
};
