/*
 * Keeps the registry of running downloads and hands the work to a worker on a thread of its own.
 * Starting and cancelling look up the id under m_mutex, set flags on the shared attempt and queue
 * a call to the worker; results come back through report() and finish(). The registry entry
 * decides who owns an id: a final event is sent only for the attempt still entered there.
 */
#include "host/downloadmanager.h"

#include "host/downloadworker.h"
#include "host/hostbridge.h"
#include "host/json.h"

#include <QThread>
#include <QUuid>

const QString DownloadManager::unknownIdError = QStringLiteral("unknown download id");

namespace {

// The text of an argument, or the reason it cannot be read.
std::optional<QString> textArgument(const boost::json::object& args, std::string_view key,
                                    const char* command, QString* error) {
    const boost::json::value* value = args.if_contains(key);
    const QString name = QString::fromUtf8(key.data(), qsizetype(key.size()));
    const QString prefix =
        QStringLiteral("invalid args `%1` for command `%2`: ").arg(name, QLatin1String(command));
    // A JSON null counts as missing, the same as an absent key.
    if (value == nullptr || value->is_null()) {
        *error =
            prefix + QStringLiteral("command %1 missing required key %2").arg(QLatin1String(command), name);
        return std::nullopt;
    }
    if (!value->is_string()) {
        *error = prefix + QStringLiteral("expected a string");
        return std::nullopt;
    }
    return json::toQString(value->get_string());
}

// A non-empty error makes a failure without a value; otherwise the value is the answer, null for a
// command that has nothing to return.
CommandResult answer(QString error, boost::json::value value = nullptr) {
    if (!error.isEmpty())
        return {std::nullopt, std::move(error)};
    return {std::move(value), {}};
}

} // namespace

DownloadManager::DownloadManager(EventSink sink, QObject* parent)
    : QObject(parent)
    , m_sink(std::move(sink))
    , m_thread(new QThread(this))
    , m_worker(new DownloadWorker(*this)) {
    m_thread->setObjectName(QStringLiteral("downloads"));
    // The worker has no parent because moveToThread() refuses an object that has one, so the
    // destructor deletes it by hand.
    m_worker->moveToThread(m_thread);
    m_thread->start();
}

DownloadManager::~DownloadManager() {
    // Blocks until shutDown() has run on the download thread; destroying the manager on that same
    // thread would therefore deadlock. The worker is deleted only after wait(), when no event can
    // reach it any more.
    QMetaObject::invokeMethod(m_worker, &DownloadWorker::shutDown, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_worker;
}

CommandResult DownloadManager::startCommand(const boost::json::object& args) {
    QString error;
    const auto url = textArgument(args, "url", "downloads_start", &error);
    if (!url)
        return answer(error);
    const auto destPath = textArgument(args, "destPath", "downloads_start", &error);
    if (!destPath)
        return answer(error);
    std::optional<QString> id;
    // A null id or partialPath counts as not given, but one that is not text fails the command
    // before anything has started.
    if (const auto* given = args.if_contains("id"); given != nullptr && !given->is_null()) {
        id = textArgument(args, "id", "downloads_start", &error);
        if (!id)
            return answer(error);
    }
    QString resumeFrom;
    if (const auto* given = args.if_contains("partialPath"); given != nullptr && !given->is_null()) {
        const auto path = textArgument(args, "partialPath", "downloads_start", &error);
        if (!path)
            return answer(error);
        resumeFrom = *path;
    }
    qint64 resumeTotal = 0;
    // A total that is not a signed integer is ignored and a negative one becomes 0, the value for
    // an unknown size.
    if (const auto* total = args.if_contains("partialTotal"); total != nullptr && total->is_int64())
        resumeTotal = std::max<qint64>(0, total->get_int64());
    return answer({}, json::fromQString(start(*url, *destPath, id, resumeFrom, resumeTotal)));
}

CommandResult DownloadManager::cancelCommand(const boost::json::object& args) {
    QString error;
    const auto id = textArgument(args, "id", "downloads_cancel", &error);
    if (!id)
        return answer(error);
    return answer(cancel(*id));
}

QString DownloadManager::start(const QString& url, const QString& destPath, std::optional<QString> givenId,
                               const QString& resumeFrom, qint64 resumeTotal) {
    const QString id = givenId ? *givenId : QUuid::createUuid().toString(QUuid::WithoutBraces);
    auto attempt = std::make_shared<DownloadAttempt>();
    attempt->id = id;
    attempt->url = url;
    attempt->destPath = destPath;
    attempt->resumeFrom = resumeFrom;
    attempt->resumeTotal = resumeTotal;
    DownloadAttemptPtr replaced;
    {
        QMutexLocker lock(&m_mutex);
        replaced = m_registry.value(id);
        m_registry.insert(id, attempt);
    }
    // The entry is already the new attempt's, so the old one's finish() sends nothing even if it
    // ends before seeing the flag. Its wake() is queued ahead of the new begin(), and the worker
    // gets them in that order.
    if (replaced) {
        replaced->superseded = true;
        wake(replaced);
    }
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, attempt] { worker->begin(attempt); }, Qt::QueuedConnection);
    return id;
}

QString DownloadManager::cancel(const QString& id) {
    DownloadAttemptPtr attempt;
    {
        QMutexLocker lock(&m_mutex);
        // The copied pointer keeps the attempt alive should it finish and leave the registry
        // meanwhile.
        attempt = m_registry.value(id);
    }
    if (!attempt)
        return unknownIdError;
    attempt->cancelled = true;
    wake(attempt);
    return {};
}

bool DownloadManager::isRegistered(const QString& id) const {
    QMutexLocker lock(&m_mutex);
    return m_registry.contains(id);
}

void DownloadManager::discardPartial(const QString& path) {
    // On the download thread, where the running transfers and their partial files are known.
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, path] { worker->discardPartial(path); }, Qt::QueuedConnection);
}

void DownloadManager::wake(const DownloadAttemptPtr& attempt) {
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, attempt] { worker->wake(attempt); }, Qt::QueuedConnection);
}

void DownloadManager::report(const DownloadAttempt& attempt, const QString& name,
                             const boost::json::value& payload) {
    if (!attempt.superseded)
        m_sink(name, payload);
}

void DownloadManager::finish(const DownloadAttemptPtr& attempt, const QString& name,
                             const boost::json::value& payload) {
    bool owned = false;
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_registry.constFind(attempt->id);
        // Finding the id is not enough: a later start may have entered another attempt under it,
        // and that entry must stay.
        owned = it != m_registry.constEnd() && it.value() == attempt;
        if (owned)
            m_registry.erase(it);
    }
    // Sent with the lock released, since a sink that calls start() or cancel() would otherwise
    // block on m_mutex. An empty name drops the entry without an event.
    if (owned && !name.isEmpty())
        m_sink(name, payload);
}
