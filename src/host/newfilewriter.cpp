/*
 * Finds a free file name and takes it without replacing what is already there. claimFreeName walks
 * the numbered candidates and leaves the taking itself to a callback that answers claimed, taken
 * or failed. write passes an exclusive create as that callback, then fills the empty file it won.
 * moveExclusively gives the same three answers for a file that exists already, going from one
 * system call to the next where the file system lacks the first.
 */
#include "host/newfilewriter.h"

#include "host/logging.h"

#include <QDir>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace newfilewriter {

namespace {

const QString folderError = QStringLiteral("the folder could not be created");
const QString writeError =
    QStringLiteral("the file could not be written (is the disk full or the folder read-only?)");

// The path of `name` in `folder` written as the folder was given ("" and "a/" included), so a
// caller's own path comes back unchanged when its name is free.
QString pathIn(const QString& folder, const QString& name) {
    // An empty folder must not gain a slash: "" with "a.txt" would become "/a.txt", a file in the
    // root directory.
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder + name;
    return folder + u'/' + name;
}

Claim failedWith(int code, QString* error) {
    *error = QString::fromLocal8Bit(std::generic_category().message(code));
    return Claim::Failed;
}

} // namespace

QString numberedName(const QString& name, int number) {
    // Number 0 is the name as given, so the first try in claimFreeName is the unnumbered one.
    if (number == 0)
        return name;
    // Only the last dot counts: "archive.tar.gz" with 1 gives "archive.tar (1).gz", while
    // ".profile" has its dot at 0 and gives ".profile (1)".
    const qsizetype dot = name.lastIndexOf(u'.');
    // A leading dot starts a hidden name, not an extension.
    if (dot <= 0)
        return QStringLiteral("%1 (%2)").arg(name).arg(number);
    return QStringLiteral("%1 (%2)%3").arg(name.left(dot)).arg(number).arg(name.mid(dot));
}

bool isPlainFileName(const QString& name) {
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    return std::none_of(name.cbegin(), name.cend(), [](QChar c) {
        return c == u'/' || c == u'\\' || c.category() == QChar::Other_Control;
    });
}

bool isTaken(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

QString claimFreeName(const QString& folder, const QString& name,
                      const std::function<Claim(const QString& path)>& claim) {
    for (int number = 0; number <= maxNumber; ++number) {
        const QString path = pathIn(folder, numberedName(name, number));
        switch (claim(path)) {
        case Claim::Claimed:
            return path;
        case Claim::Taken:
            // This continues the for loop, not the switch, and so moves on to the next number.
            continue;
        case Claim::Failed:
            return {};
        }
    }
    qCWarning(lcHost).noquote() << "no free name for" << name << "in" << folder;
    return {};
}

Claim createExclusively(QFile& file, const QString& path, QIODevice::OpenMode mode) {
    file.setFileName(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | mode))
        return Claim::Claimed;
    // open() reports only that it failed, so a look at the path afterwards tells an occupied name
    // from a folder that refuses. If the other entry has vanished by then, the answer is Failed.
    return isTaken(path) ? Claim::Taken : Claim::Failed;
}

Claim moveExclusively(const QString& from, const QString& to, QString* error) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return Claim::Claimed;
    if (errno == EEXIST)
        return Claim::Taken;
    // These three codes mean that the kernel or the file system does not support the call or its
    // flag. Any other code is a real error and ends the move here.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return failedWith(errno, error);
    // File systems without a no-replace rename: a new hard link is refused when the name is taken.
    if (::link(source.constData(), target.constData()) == 0) {
        ::unlink(source.constData());
        return Claim::Claimed;
    }
    if (errno == EEXIST)
        return Claim::Taken;
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
        return failedWith(errno, error);
    // Nor hard links (FAT, some network shares): the name is taken by an exclusive create and the
    // file renamed onto that empty file of ours.
    QFile placeholder;
    const Claim claimed = createExclusively(placeholder, to);
    if (claimed != Claim::Claimed) {
        if (claimed == Claim::Failed)
            *error = placeholder.errorString();
        return claimed;
    }
    // Closing gives up only the handle. The empty file stays on disk and keeps holding the name
    // until the rename replaces it.
    placeholder.close();
    if (::rename(source.constData(), target.constData()) == 0)
        return Claim::Claimed;
    // Saved first, because the unlink that removes the placeholder may overwrite errno.
    const int code = errno;
    ::unlink(target.constData());
    return failedWith(code, error);
}

SavedFile write(const QString& folder, const QString& name, const QByteArray& bytes) {
    if (folder.isEmpty())
        return {{}, QStringLiteral("no Downloads folder is known")};
    if (!isPlainFileName(name))
        return {{}, QStringLiteral("the file name is not usable")};
    if (!QDir(folder).mkpath(QStringLiteral("."))) {
        qCWarning(lcHost).noquote() << "cannot create the folder" << folder;
        return {{}, folderError};
    }
    // Declared outside the callback because the file that wins the name is left open in it and is
    // closed after the search.
    QFile claim;
    const QString path = claimFreeName(folder, name, [&claim](const QString& candidate) {
        const Claim claimed = createExclusively(claim, candidate);
        if (claimed == Claim::Failed)
            qCWarning(lcHost).noquote() << "cannot create" << candidate << ":" << claim.errorString();
        return claimed;
    });
    claim.close();
    if (path.isEmpty())
        return {{}, writeError};
    QSaveFile file(path);
    // The steps stop at the first failure, so a short write, as on a full disk, is not committed
    // over the claimed file.
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!written) {
        qCWarning(lcHost).noquote() << "cannot write" << path << ":" << file.errorString();
        file.cancelWriting();
        // cancelWriting() concerns the temporary file only; the empty file that claimed the name
        // has to be removed separately.
        QFile::remove(path);
        return {{}, writeError};
    }
    return {path, {}};
}

} // namespace newfilewriter
