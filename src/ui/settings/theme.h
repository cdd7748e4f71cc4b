#pragma once

#include "host/qmlinstances.h"

#include <QColor>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQmlIntegration/qqmlintegration.h>

class DesktopColorScheme;
class SettingsStore;

// The appearance applier for QML: follows the settings store (theme, accentColor,
// trueBlackMode, reduceMotion, fontScale, lineHeight, fontDesign) and, while the theme is "system",
// the desktop colour scheme. Registered by the UI root as the `Theme` singleton. Every property
// notifies through `changed`, emitted only when something visible changed.
//
// - dark: theme "dark"; theme "system" when the desktop prefers dark; else light.
// - trueBlack: the setting; trueBlackActive: it takes effect (dark palette only), making
//   background and surface #000.
// - reduceMotion: animationDuration(ms) answers 0 and views skip animations and smooth scrolling.
// - accent: getAccentHex(); accentTint: the accent at alpha 0.16; onAccent: text on the accent.
// - Fonts: rootPixelSize = 16 × fontScale; px(n) = n × fontScale; rem(n) = n × 16 × fontScale;
//   fontFamily: the first family of the design's stack installed, else a Debian font
//   (DejaVu/Noto); fontStack: the stack text of the table.
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(QString colorScheme READ colorScheme NOTIFY changed)
    Q_PROPERTY(bool trueBlack READ trueBlack NOTIFY changed)
    Q_PROPERTY(bool trueBlackActive READ trueBlackActive NOTIFY changed)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(QColor accentTint READ accentTint NOTIFY changed)
    Q_PROPERTY(QColor onAccent READ onAccent NOTIFY changed)
    Q_PROPERTY(qreal fontScale READ fontScale NOTIFY changed)
    Q_PROPERTY(qreal lineHeight READ lineHeight NOTIFY changed)
    Q_PROPERTY(qreal rootPixelSize READ rootPixelSize NOTIFY changed)
    Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY changed)
    Q_PROPERTY(QString fontStack READ fontStack NOTIFY changed)
    Q_PROPERTY(QString monoFontFamily READ monoFontFamily NOTIFY changed)
    Q_PROPERTY(QColor background READ background NOTIFY changed)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed)
    Q_PROPERTY(QColor surfaceRaised READ surfaceRaised NOTIFY changed)
    Q_PROPERTY(QColor border READ border NOTIFY changed)
    Q_PROPERTY(QColor text READ text NOTIFY changed)
    Q_PROPERTY(QColor textMuted READ textMuted NOTIFY changed)
    Q_PROPERTY(QColor danger READ danger NOTIFY changed)
    Q_PROPERTY(QColor success READ success NOTIFY changed)

public:
    static Theme* create(QQmlEngine* engine, QJSEngine*) { return QmlInstances::singleton<Theme>(engine); }
    static constexpr qreal accentTintAlpha = 0.16;
    static constexpr qreal basePixelSize = 16.0;

    // scheme may be null (the "system" theme then shows light).
    Theme(SettingsStore* settings, DesktopColorScheme* scheme, QObject* parent = nullptr);

    [[nodiscard]] bool dark() const { return m_look.dark; }
    [[nodiscard]] QString colorScheme() const {
        return m_look.dark ? QStringLiteral("dark") : QStringLiteral("light");
    }
    [[nodiscard]] bool trueBlack() const { return m_look.trueBlack; }
    [[nodiscard]] bool trueBlackActive() const { return m_look.trueBlack && m_look.dark; }
    [[nodiscard]] bool reduceMotion() const { return m_look.reduceMotion; }
    [[nodiscard]] QColor accent() const { return m_look.accent; }
    [[nodiscard]] QColor accentTint() const;
    [[nodiscard]] QColor onAccent() const;
    [[nodiscard]] qreal fontScale() const { return m_look.fontScale; }
    [[nodiscard]] qreal lineHeight() const { return m_look.lineHeight; }
    [[nodiscard]] qreal rootPixelSize() const { return basePixelSize * m_look.fontScale; }
    [[nodiscard]] QString fontFamily() const { return m_look.fontFamily; }
    [[nodiscard]] QString fontStack() const { return m_look.fontStack; }
    [[nodiscard]] QString monoFontFamily() const;
    [[nodiscard]] QColor background() const;
    [[nodiscard]] QColor surface() const;
    [[nodiscard]] QColor surfaceRaised() const;
    [[nodiscard]] QColor border() const;
    [[nodiscard]] QColor text() const;
    [[nodiscard]] QColor textMuted() const;
    [[nodiscard]] QColor danger() const;
    [[nodiscard]] QColor success() const;

    // ms, or 0 under reduced motion.
    Q_INVOKABLE int animationDuration(int ms) const { return m_look.reduceMotion ? 0 : ms; }
    // A size given in px at font scale 1, scaled.
    Q_INVOKABLE qreal px(qreal n) const { return n * m_look.fontScale; }
    // n root font sizes (16 px × fontScale).
    Q_INVOKABLE qreal rem(qreal n) const { return n * basePixelSize * m_look.fontScale; }

    // The first family of a CSS-like stack that is installed, else the first installed fallback,
    // else the first fallback. Generic names (sans-serif, serif, monospace) are skipped.
    [[nodiscard]] static QString resolveFontFamily(const QString& stack, const QStringList& fallbacks);
    [[nodiscard]] static QStringList debianFallbacks(const QString& fontDesign);

signals:
    void changed();

private:
    struct Look {
        bool dark = true;
        bool trueBlack = false;
        bool reduceMotion = false;
        QColor accent;
        qreal fontScale = 1;
        qreal lineHeight = 1.5;
        QString fontDesign;
        QString fontFamily;
        QString fontStack;
        bool operator==(const Look&) const = default;
    };

    void update();
    void followDesktop(bool follow);

    QPointer<SettingsStore> m_settings;
    QPointer<DesktopColorScheme> m_scheme;
    QMetaObject::Connection m_schemeConnection;
    Look m_look;
};
