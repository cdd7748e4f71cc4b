#include "host/keyvaluefile.h"

#include "host/json.h"
#include "host/logging.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// File format: one JSON object. String members are the normal case (store name -> envelope text).
// Members of any other JSON type found in a readable file are kept as they are and written back
// unchanged; get() answers their JSON text (a JSON null reads as absent). Member order is the order
// of the file, new members are appended. The file is written compact per member, one member a line.

using RawMembers = QHash<QString, boost::json::value>;

struct KeyValueFile::LoadResult {
    bool ok = false;
    QString error;
    QStringList order;
    QHash<QString, QString> members;
    RawMembers raw;
};

namespace {

using LoadResult = KeyValueFile::LoadResult;

// The encoded (quoted, escaped UTF-8) form of each string member as last written, reused while the
// member's text is unchanged (still the same shared QString), so a write re-encodes only the members
// changed since the previous one. Used by one write at a time (writes never overlap).
struct EncodedMember {
    QString source;
    QByteArray encoded;
};
using EncodeCache = QHash<QString, EncodedMember>;

struct Snapshot {
    QStringList order;
    QHash<QString, QString> members;
    RawMembers raw;
    std::shared_ptr<EncodeCache> cache;
};

struct WriteResult {
    bool ok = false;
    qint64 bytes = 0;
};

QString toQString(boost::json::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Temporary files of writes that a kill or a crash interrupted: "<file name>.tmp-" and mkstemp's six
// characters. One changed in the last minute may be the live write of another copy of the program.
void removeStaleTemporaryFiles(const QString& path) {
    const QFileInfo target(path);
    const QString prefix = target.fileName() + QStringLiteral(".tmp-");
    const QDateTime cutoff = QDateTime::currentDateTimeUtc().addSecs(-60);
    const auto entries = target.absoluteDir().entryInfoList({prefix + QStringLiteral("??????")},
                                                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        const QString suffix = entry.fileName().mid(prefix.size());
        const bool ours = std::all_of(suffix.cbegin(), suffix.cend(), [](QChar c) {
            return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        });
        if (!ours || entry.lastModified().toUTC() > cutoff)
            continue;
        if (QFile::remove(entry.absoluteFilePath()))
            qCInfo(lcHost) << "removed the leftover of an interrupted write:" << entry.fileName();
        else
            qCWarning(lcHost) << "cannot remove the leftover of an interrupted write:" << entry.fileName();
    }
}

LoadResult readFile(const QString& path) {
    removeStaleTemporaryFiles(path);
    LoadResult result;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        result.ok = true; // a missing file is an empty object
        return result;
    }
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("cannot read %1: %2")
                           .arg(path, info.isDir() ? QStringLiteral("is a directory") : file.errorString());
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return result;
    }
    boost::system::error_code ec;
    boost::json::value document =
        boost::json::parse(boost::json::string_view(bytes.constData(), size_t(bytes.size())), ec);
    if (ec) {
        result.error =
            QStringLiteral("%1 is not valid JSON: %2").arg(path, QString::fromStdString(ec.message()));
        return result;
    }
    if (!document.is_object()) {
        result.error = QStringLiteral("%1 does not hold a JSON object").arg(path);
        return result;
    }
    auto& object = document.get_object();
    result.order.reserve(qsizetype(object.size()));
    for (auto& member : object) {
        const QString key = toQString(member.key());
        if (result.members.contains(key) || result.raw.contains(key)) {
            // Duplicate key: the last one wins, the first position is kept.
            result.members.remove(key);
            result.raw.remove(key);
        } else {
            result.order.append(key);
        }
        if (member.value().is_string())
            result.members.insert(key, toQString(member.value().get_string()));
        else
            result.raw.insert(key, std::move(member.value()));
    }
    result.ok = true;
    return result;
}

QByteArray encodeJsonString(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    const std::string quoted =
        boost::json::serialize(boost::json::string_view(utf8.constData(), size_t(utf8.size())));
    return QByteArray(quoted.data(), qsizetype(quoted.size()));
}

void appendJsonString(QByteArray& out, const QString& text) {
    out.append(encodeJsonString(text));
}

QByteArray serializeSnapshot(const Snapshot& snapshot) {
    EncodeCache* cache = snapshot.cache.get();
    // Encode the changed members first, so the whole size is known.
    qsizetype size = 16;
    for (const QString& key : snapshot.order) {
        size += key.size() + 8;
        const auto member = snapshot.members.constFind(key);
        if (member == snapshot.members.cend() || cache == nullptr)
            continue;
        auto cached = cache->find(key);
        if (cached == cache->end() || !cached->source.isSharedWith(*member))
            cached = cache->insert(key, EncodedMember{*member, encodeJsonString(*member)});
        size += cached->encoded.size();
    }
    if (cache != nullptr && cache->size() > snapshot.members.size())
        cache->removeIf([&](const auto& entry) { return !snapshot.members.contains(entry.key()); });

    QByteArray out;
    out.reserve(size);
    out.append('{');
    bool first = true;
    for (const QString& key : snapshot.order) {
        out.append(first ? "\n  " : ",\n  ");
        first = false;
        appendJsonString(out, key);
        out.append(": ");
        const auto raw = snapshot.raw.constFind(key);
        if (raw != snapshot.raw.cend()) {
            const std::string text = json::serializeText(*raw);
            out.append(text.data(), qsizetype(text.size()));
        } else if (cache != nullptr && cache->contains(key)) {
            out.append(cache->value(key).encoded);
        } else {
            appendJsonString(out, snapshot.members.value(key));
        }
    }
    out.append(first ? "}\n" : "\n}\n");
    return out;
}

bool writeAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Writes the snapshot to a temporary file next to the target, syncs it and renames it over the
// target. On any failure the temporary file is removed and the target is left untouched.
WriteResult writeSnapshot(const QString& path, const Snapshot& snapshot, bool simulateFullDisk) {
    const QByteArray bytes = serializeSnapshot(snapshot);
    const QFileInfo info(path);
    const QByteArray dir = QFile::encodeName(info.absolutePath());
    QDir().mkpath(info.absolutePath());
    QByteArray tempName = QFile::encodeName(info.absoluteFilePath()) + ".tmp-XXXXXX";
    const int fd = ::mkstemp(tempName.data());
    if (fd < 0) {
        qCWarning(lcHost) << "cannot create a temporary file for" << path << ":" << std::strerror(errno);
        return {};
    }
    auto fail = [&](const char* step) {
        const int error = errno;
        qCWarning(lcHost) << "writing" << path << "failed at" << step << ":" << std::strerror(error);
        ::close(fd);
        ::unlink(tempName.constData());
        return WriteResult{};
    };
    if (simulateFullDisk) {
        // Test seam: part of the data reaches the temporary file, then the disk is "full".
        writeAll(fd, bytes.constData(), bytes.size() / 2);
        errno = ENOSPC;
        return fail("write");
    }
    if (!writeAll(fd, bytes.constData(), bytes.size()))
        return fail("write");
    if (::fsync(fd) != 0)
        return fail("fsync");
    if (::close(fd) != 0) {
        const int error = errno;
        qCWarning(lcHost) << "writing" << path << "failed at close:" << std::strerror(error);
        ::unlink(tempName.constData());
        return {};
    }
    if (::rename(tempName.constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0) {
        const int error = errno;
        qCWarning(lcHost) << "replacing" << path << "failed:" << std::strerror(error);
        ::unlink(tempName.constData());
        return {};
    }
    // Make the rename itself durable.
    const int dirFd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {true, bytes.size()};
}

} // namespace

struct KeyValueFile::Private {
    RawMembers raw; // members of a non-string type, written back unchanged
    std::shared_ptr<EncodeCache> encodeCache = std::make_shared<EncodeCache>();
    std::optional<QFuture<LoadResult>> loadFuture;
    QFuture<WriteResult> writeFuture;
    QFutureWatcher<WriteResult>* writeWatcher = nullptr;
    bool flushing = false;
};

KeyValueFile::KeyValueFile(QString path, QObject* parent)
    : QObject(parent)
    , m_path(std::move(path))
    , d(new Private) {}

KeyValueFile::~KeyValueFile() {
    flush();
    if (d->loadFuture)
        d->loadFuture->waitForFinished();
    delete d;
}

QCoro::Task<bool> KeyValueFile::load() {
    if (m_state == State::Loaded)
        co_return true;
    if (m_state == State::Failed)
        co_return false;
    if (!d->loadFuture) {
        m_state = State::Loading;
        d->loadFuture = QtConcurrent::run(readFile, m_path);
    }
    QFuture<LoadResult> future = *d->loadFuture;
    QPointer<KeyValueFile> self(this);
    LoadResult result = co_await future;
    if (self == nullptr)
        co_return false;
    // The first caller to resume applies the result; the others see the final state.
    if (m_state == State::Loading)
        applyLoad(std::move(result));
    co_return m_state == State::Loaded;
}

bool KeyValueFile::loadNow() {
    if (m_state == State::Loaded)
        return true;
    if (m_state == State::Failed)
        return false;
    LoadResult result;
    if (d->loadFuture) {
        d->loadFuture->waitForFinished();
        result = d->loadFuture->result();
    } else {
        result = readFile(m_path);
    }
    return applyLoad(std::move(result));
}

bool KeyValueFile::applyLoad(LoadResult result) {
    m_members = std::move(result.members);
    m_order = std::move(result.order);
    d->raw = std::move(result.raw);
    m_loadError = result.error;
    m_state = result.ok ? State::Loaded : State::Failed;
    if (!result.ok)
        qCWarning(lcHost) << "key-value file unusable, it will not be written:" << m_loadError;
    emit loaded(result.ok);
    return result.ok;
}

std::optional<QString> KeyValueFile::get(const QString& key) const {
    if (m_state != State::Loaded)
        return std::nullopt;
    const auto it = m_members.constFind(key);
    if (it != m_members.cend())
        return *it;
    const auto raw = d->raw.constFind(key);
    if (raw != d->raw.cend() && !raw->is_null()) {
        const std::string text = json::serializeText(*raw);
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    return std::nullopt;
}

bool KeyValueFile::set(const QString& key, const QString& value) {
    if (m_state != State::Loaded)
        return false;
    d->raw.remove(key);
    if (!m_members.contains(key) && !m_order.contains(key))
        m_order.append(key);
    m_members.insert(key, value);
    return true;
}

bool KeyValueFile::remove(const QString& key) {
    if (m_state != State::Loaded)
        return false;
    m_members.remove(key);
    d->raw.remove(key);
    m_order.removeOne(key);
    return true;
}

QStringList KeyValueFile::keys() const {
    return m_state == State::Loaded ? m_order : QStringList();
}

bool KeyValueFile::save() {
    if (m_state != State::Loaded)
        return false;
    if (m_writeRunning) {
        m_writePending = true; // coalesced: the next write carries the latest value of every member
        return true;
    }
    startWrite();
    return true;
}

void KeyValueFile::startWrite() {
    Snapshot snapshot{m_order, m_members, d->raw, d->encodeCache};
    const bool fail = std::exchange(m_failNextWrite, false);
    m_writeRunning = true;
    m_writePending = false;
    d->writeFuture = QtConcurrent::run(writeSnapshot, m_path, std::move(snapshot), fail);
    auto* watcher = new QFutureWatcher<WriteResult>(this);
    d->writeWatcher = watcher;
    connect(watcher, &QFutureWatcher<WriteResult>::finished, this, [this, watcher] {
        watcher->deleteLater();
        if (d->writeWatcher != watcher)
            return; // already finished by flush()
        d->writeWatcher = nullptr;
        const WriteResult result = d->writeFuture.result();
        finishWrite(result.ok, result.bytes);
    });
    watcher->setFuture(d->writeFuture);
}

void KeyValueFile::finishWrite(bool ok, qint64 bytes) {
    m_writeRunning = false;
    if (ok) {
        ++m_writesCompleted;
        m_lastWriteBytes = bytes;
    }
    emit writeFinished(ok);
    if (m_writePending && !d->flushing)
        startWrite();
}

void KeyValueFile::flush() {
    if (d->flushing)
        return;
    d->flushing = true;
    if (m_writeRunning) {
        d->writeFuture.waitForFinished();
        if (auto* watcher = std::exchange(d->writeWatcher, nullptr)) {
            watcher->disconnect(this);
            watcher->deleteLater();
        }
        const WriteResult result = d->writeFuture.result();
        finishWrite(result.ok, result.bytes);
    }
    // A slot of writeFinished may have saved again; write until nothing is pending.
    while (m_writePending && m_state == State::Loaded) {
        m_writePending = false;
        Snapshot snapshot{m_order, m_members, d->raw, d->encodeCache};
        const bool fail = std::exchange(m_failNextWrite, false);
        m_writeRunning = true;
        const WriteResult result = writeSnapshot(m_path, snapshot, fail);
        finishWrite(result.ok, result.bytes);
    }
    d->flushing = false;
}
