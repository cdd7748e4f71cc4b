/*
 * Writes exported bytes to the user's downloads through the host bridge and reports the outcome.
 * saveTextFile encodes its text and hands it to saveFile, a coroutine that sanitizes the name,
 * awaits the write, then shows a notice and emits fileSaved or saveFailed.
 */
#include "ui/export/textfilesaver.h"

#include "host/hostbridge.h"
#include "ui/downloads/downloadnaming.h"
#include "ui/shell/notices.h"

#include <QFileInfo>
#include <QPointer>

TextFileSaver::TextFileSaver(HostBridge& bridge, Notices& notices, QObject* parent)
    : QObject(parent)
    , m_bridge(bridge)
    , m_notices(notices) {}

QString TextFileSaver::safeFileName(const QString& fileName) {
    return sanitizeFileName(fileName);
}

void TextFileSaver::saveTextFile(const QString& text, const QString& fileName, const QString& mimeType) {
    Q_UNUSED(mimeType);
    // The returned task is dropped: a QCoro task starts at the call and runs on unawaited, so the
    // outcome shows only in the notice and the signals.
    saveFile(text.toUtf8(), fileName);
}

QCoro::Task<SavedFile> TextFileSaver::saveFile(QByteArray bytes, QString fileName) {
    QPointer<TextFileSaver> self(this);
    const QString name = safeFileName(fileName);
    auto task = m_bridge.saveToDownloads(name, std::move(bytes));
    SavedFile saved = co_await task;
    // The saver may be destroyed during the await. The caller still gets the result, but from here
    // on no member could be touched.
    if (self == nullptr)
        co_return saved;
    if (saved.ok()) {
        const QString path = saved.path;
        // Taken from the written path, since numbering can make it differ from the name asked for.
        m_notices.show(QStringLiteral("Saved %1").arg(QFileInfo(path).fileName()),
                       QStringLiteral("Show in folder"), [self, path] {
                           if (self != nullptr)
                               self->m_bridge.revealPath(path);
                       });
        emit fileSaved(path);
    } else {
        m_notices.showError(QStringLiteral("Could not save %1: %2").arg(name, saved.error));
        emit saveFailed(name, saved.error);
    }
    co_return saved;
}
