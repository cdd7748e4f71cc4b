#pragma once

#include "ui/reading/navigation/boardpreviews.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

// One board's picture as a sidebar icon or a home tile: looked up when the view says it is near
// the viewport, shown with the retry counter applied, and reset when the board, the content mode
// or the site changes.
class BoardPicture : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(BoardPreviews* previews READ previews WRITE setPreviews NOTIFY previewsChanged)
    Q_PROPERTY(QString boardId READ boardId WRITE setBoardId NOTIFY boardIdChanged)
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY kindChanged)
    // Whether the picture is within the view's margin around the viewport.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    // Tiles in text-only mode load nothing.
    Q_PROPERTY(bool textOnly READ textOnly WRITE setTextOnly NOTIFY textOnlyChanged)
    // Tiles of a GIF show the animated full-size file.
    Q_PROPERTY(bool autoplayGifs READ autoplayGifs WRITE setAutoplayGifs NOTIFY autoplayGifsChanged)
    Q_PROPERTY(QString pictureUrl READ pictureUrl NOTIFY stateChanged)
    Q_PROPERTY(bool looking READ looking NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
    Q_PROPERTY(int retryCount READ retryCount NOTIFY stateChanged)
    Q_PROPERTY(QString badge READ badge NOTIFY stateChanged)
    Q_PROPERTY(QString placeholderText READ placeholderText NOTIFY boardIdChanged)
    Q_PROPERTY(QString fallbackLetter READ fallbackLetter NOTIFY boardIdChanged)
    Q_PROPERTY(QString fallbackColor READ fallbackColor NOTIFY boardIdChanged)
public:
    enum class Kind { Icon, Tile };
    Q_ENUM(Kind)

    // The tile colours of boards without a picture.
    static const QStringList fallbackPalette;

    explicit BoardPicture(QObject* parent = nullptr);

    [[nodiscard]] BoardPreviews* previews() const { return m_previews; }
    [[nodiscard]] QString boardId() const { return m_boardId; }
    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] bool active() const { return m_active; }
    [[nodiscard]] bool textOnly() const { return m_textOnly; }
    [[nodiscard]] bool autoplayGifs() const { return m_autoplayGifs; }
    [[nodiscard]] QString pictureUrl() const;
    [[nodiscard]] bool looking() const { return m_looking; }
    [[nodiscard]] bool failed() const { return m_failed; }
    [[nodiscard]] int retryCount() const { return m_retryCount; }
    [[nodiscard]] QString badge() const;
    [[nodiscard]] QString placeholderText() const { return m_boardId.left(2); }
    [[nodiscard]] QString fallbackLetter() const { return m_boardId.left(1).toUpper(); }
    [[nodiscard]] QString fallbackColor() const { return fallbackColorOf(m_boardId); }

    // h = h * 31 + c over the UTF-16 code units, wrapped to 32 bits; the palette entry at |h| mod 7.
    [[nodiscard]] static QString fallbackColorOf(const QString& boardId);

    void setPreviews(BoardPreviews* previews);
    void setBoardId(const QString& boardId);
    void setKind(Kind kind);
    void setActive(bool active);
    void setTextOnly(bool textOnly);
    void setAutoplayGifs(bool autoplay);

    // The picture did not load, or its source could not be resolved.
    Q_INVOKABLE void markFailed();
    // Clears the failure and loads the picture again with the next retry number.
    Q_INVOKABLE void retry();
    // The board, mode or site changed: start over.
    Q_INVOKABLE void reset();

signals:
    void previewsChanged();
    void boardIdChanged();
    void kindChanged();
    void activeChanged();
    void textOnlyChanged();
    void autoplayGifsChanged();
    void stateChanged();

private:
    // Drops the picture and any lookup in flight, so the next update asks again.
    void forgetLookup();
    void sourceChanged();
    void update();
    QCoro::Task<void> look(quint64 generation, QString boardId);

    QPointer<BoardPreviews> m_previews;
    QString m_boardId;
    Kind m_kind = Kind::Icon;
    bool m_active = false;
    bool m_textOnly = false;
    bool m_autoplayGifs = true;
    std::optional<BoardPreview> m_preview;
    bool m_lookedUp = false;
    bool m_looking = false;
    bool m_failed = false;
    int m_retryCount = 0;
    quint64 m_generation = 0;
};
