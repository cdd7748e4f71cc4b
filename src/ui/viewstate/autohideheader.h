#pragma once

#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>
#include <functional>

// Hides a floating header while the reader scrolls down with intent and shows it again on a
// deliberate scroll up or near the top. Small jitters, jumps (a restored offset, a keyboard "End")
// and slow creeping do not toggle it, and a toggle is followed by a short cooldown so the header
// never flickers.
class AutoHideHeader : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool headerVisible READ headerVisible NOTIFY headerVisibleChanged)
    // "catalog" (the default) or "thread": the threshold set used.
    Q_PROPERTY(QString profile READ profile WRITE setProfile NOTIFY profileChanged)
public:
    struct Params {
        double hideAfterDownPx;
        double showAfterUpPx;
        double minScrollTopToHide;
        double forceShowTopPx;
        double toggleCooldownMs;
        double scrollDeltaEpsilon;
        double ignoreLargeDeltaPx;
        double directionLockPx;
        double minToggleVelocityPxPerMs;
    };
    static const Params catalogParams;
    static const Params threadParams;

    enum class Direction { None, Down, Up };
    using Clock = std::function<qint64()>; // monotonic milliseconds

    explicit AutoHideHeader(QObject* parent = nullptr);

    [[nodiscard]] bool headerVisible() const { return m_headerVisible; }
    [[nodiscard]] QString profile() const { return m_profile; }
    void setProfile(const QString& profile);
    [[nodiscard]] const Params& params() const { return m_params; }
    [[nodiscard]] Direction direction() const { return m_direction; }
    [[nodiscard]] double downDistance() const { return m_downDistance; }
    [[nodiscard]] double upDistance() const { return m_upDistance; }

    // Feeds the scroll offset of the area the header floats over.
    Q_INVOKABLE void handleScrollTop(double offset);
    // Shows the header and forgets the scroll history (a new page starts at the top).
    Q_INVOKABLE void resetHeader();

    void setClock(Clock clock);

signals:
    void headerVisibleChanged();
    void profileChanged();

private:
    void setHeaderVisible(bool visible);

    Clock m_clock;
    QString m_profile = QStringLiteral("catalog");
    Params m_params = catalogParams;
    bool m_headerVisible = true;
    double m_lastScrollTop = 0;
    qint64 m_lastTick = 0;
    double m_downDistance = 0;
    double m_upDistance = 0;
    Direction m_direction = Direction::None;
    qint64 m_lastToggleAt = 0;
};
