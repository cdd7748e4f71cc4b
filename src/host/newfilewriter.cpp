#include "host/newfilewriter.h"

#include "host/logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace newfilewriter {

namespace {

// Enough for any folder a person keeps; past it the folder is treated as unusable.
constexpr int maxNumber = 9999;

const QString folderError = QStringLiteral("the folder could not be created");
const QString writeError =
    QStringLiteral("the file could not be written (is the disk full or the folder read-only?)");

// Creates the file under the first free name; empty when none could be created.
QString claimName(const QDir& folder, const QString& name) {
    for (int number = 0; number <= maxNumber; ++number) {
        const QString path = folder.filePath(numberedName(name, number));
        QFile claim(path);
        if (claim.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        if (!QFileInfo::exists(path)) {
            qCWarning(lcHost).noquote() << "cannot create" << path << ":" << claim.errorString();
            return {};
        }
    }
    qCWarning(lcHost).noquote() << "no free name for" << name << "in" << folder.path();
    return {};
}

} // namespace

QString numberedName(const QString& name, int number) {
    if (number == 0)
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    // A leading dot starts a hidden name, not an extension.
    if (dot <= 0)
        return QStringLiteral("%1 (%2)").arg(name).arg(number);
    return QStringLiteral("%1 (%2)%3").arg(name.left(dot)).arg(number).arg(name.mid(dot));
}

bool isPlainFileName(const QString& name) {
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') &&
           !name.contains(u'\\') && !name.contains(QChar(u'\0'));
}

SavedFile write(const QString& folder, const QString& name, const QByteArray& bytes) {
    if (folder.isEmpty())
        return {{}, QStringLiteral("no Downloads folder is known")};
    if (!isPlainFileName(name))
        return {{}, QStringLiteral("the file name is not usable")};
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("."))) {
        qCWarning(lcHost).noquote() << "cannot create the folder" << folder;
        return {{}, folderError};
    }
    const QString path = claimName(dir, name);
    if (path.isEmpty())
        return {{}, writeError};
    QSaveFile file(path);
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!written) {
        qCWarning(lcHost).noquote() << "cannot write" << path << ":" << file.errorString();
        file.cancelWriting();
        QFile::remove(path);
        return {{}, writeError};
    }
    return {path, {}};
}

} // namespace newfilewriter
