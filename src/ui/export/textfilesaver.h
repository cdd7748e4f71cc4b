#pragma once

#include "host/newfilewriter.h"
#include "host/qmlinstances.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>
#include <qcoro/qcorotask.h>

class HostBridge;
class Notices;

// `saveTextFile`: hands an exported file to the user as a browser's download does. The file goes
// into the user's Download directory under the suggested name (made safe first: it comes from
// outside input such as a collection's name), numbered when the name is taken, and a notice names
// it with a "Show in folder" action; a failure shows an error notice instead.
class TextFileSaver : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static TextFileSaver* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<TextFileSaver>(engine);
    }
    TextFileSaver(HostBridge& bridge, Notices& notices, QObject* parent = nullptr);

    // The MIME type tells what the text is; on the desktop the name's extension carries that.
    Q_INVOKABLE void saveTextFile(const QString& text, const QString& fileName, const QString& mimeType);
    // The same for text already encoded as UTF-8; the result once written and announced.
    QCoro::Task<SavedFile> saveFile(QByteArray bytes, QString fileName);

    // The name a suggested file name is saved under (before numbering): no path separators, no
    // characters the file systems reserve, never empty.
    [[nodiscard]] static QString safeFileName(const QString& fileName);

signals:
    void fileSaved(const QString& path);
    void saveFailed(const QString& fileName, const QString& error);

private:
    HostBridge& m_bridge;
    Notices& m_notices;
};
