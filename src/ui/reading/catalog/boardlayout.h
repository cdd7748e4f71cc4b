#pragma once

#include "host/qmlinstances.h"

#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

class SettingsStore;

// The board page's columns: the catalog column's width, set by dragging the handle between the
// catalog and the thread pane. Every move is saved, clamped to 360–720 px; a width read back from
// the settings is shown as it is, narrowed only to leave the thread pane its minimum. A page too
// narrow for both columns stacks them: the thread, when one is open, takes the whole page.
class BoardLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dragging READ dragging NOTIFY draggingChanged)
    // The shortcut of the command palette as this platform writes it.
    Q_PROPERTY(QString paletteKeyHint READ paletteKeyHint CONSTANT)
public:
    static BoardLayout* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<BoardLayout>(engine);
    }
    static constexpr double minPaneWidth = 360;
    static constexpr double maxPaneWidth = 720;
    static constexpr double minThreadPaneWidth = 460;
    static constexpr double handleWidth = 8;

    explicit BoardLayout(SettingsStore& settings, QObject* parent = nullptr);

    [[nodiscard]] bool dragging() const { return m_dragging; }
    [[nodiscard]] static QString paletteKeyHint();
    [[nodiscard]] static double clampedWidth(double startWidth, double startX, double x);

    // Widths in px at font scale 1.
    [[nodiscard]] Q_INVOKABLE static bool stacksPanes(double pageWidth);
    [[nodiscard]] Q_INVOKABLE static double catalogWidthIn(double pageWidth, double savedWidth);

    // Pointer positions in px at font scale 1 along the row.
    Q_INVOKABLE void beginDrag(double x);
    Q_INVOKABLE void dragTo(double x);
    Q_INVOKABLE void endDrag();

signals:
    void draggingChanged();

private:
    SettingsStore& m_settings;
    bool m_dragging = false;
    double m_startX = 0;
    double m_startWidth = 0;
};
