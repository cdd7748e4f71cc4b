#pragma once

#include "host/downloadattempt.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <functional>
#include <optional>

class DownloadWorker;
class QThread;
struct CommandResult;

// The native download service: saves a URL to a file, streaming the body chunk by chunk into a
// partial file ("<name>.part") and moving it into place when complete, and reports through host
// events:
//   "downloads://progress"  {id, downloaded_bytes, total_bytes|null, partial_path}, at most every
//                           120 ms + a final one
//   "downloads://completed" {id, path, total_bytes|null}
//   "downloads://failed"    {id, error, partial_path|null, downloaded_bytes}
//   "downloads://cancelled" {id}
// Exactly one of the three final events per attempt. Transfers run on one download thread with its
// own network access manager; the GUI thread only registers, cancels and receives events.
//
// Names come from strangers, so nothing on the disk is ever replaced: the partial file is created
// exclusively and the finished file takes the first free name ("a.jpg", "a (1).jpg" ...) in a step
// that cannot replace a file appearing meanwhile; "completed" names the path it was saved under.
// A cancelled attempt removes its own partial file, and only its own. A failed one, or one ended
// by shutdown, keeps it when it holds bytes and names it in "failed", so that a later start given
// it as "partialPath" continues with a range request: a 206 whose Content-Range starts at the
// file's size appends; a 200 starts the file over; any other range answer (416, another start)
// is asked again without a range.
//
// Two starts that meet:
// - the same id while the first still runs: the later start takes the id over; the earlier attempt
//   stops, removes its partial file and reports nothing more;
// - the same destination: both run, and end as two files.
class DownloadManager : public QObject {
    Q_OBJECT
public:
    // Receives every event; called on the download thread.
    using EventSink = std::function<void(const QString& name, const boost::json::value& payload)>;

    static constexpr qint64 progressIntervalNs = 120'000'000;
    // What the network layer may hold for one transfer before it stops reading the socket.
    static constexpr qint64 readBufferBytes = 1024 * 1024;
    // The largest piece written at once.
    static constexpr qint64 chunkBytes = 256 * 1024;

    explicit DownloadManager(EventSink sink, QObject* parent = nullptr);
    ~DownloadManager() override;

    // downloads_start {url, destPath, id?, partialPath?}: answers the id at once; later problems arrive as
    // "downloads://failed". Fails only when url or destPath is missing or not text.
    [[nodiscard]] CommandResult startCommand(const boost::json::object& args);
    // downloads_cancel {id}: "unknown download id" when no transfer of that id is running.
    [[nodiscard]] CommandResult cancelCommand(const boost::json::object& args);

    // Without an id, a random UUID. Answers the id.
    QString start(const QString& url, const QString& destPath, std::optional<QString> id = std::nullopt,
                  const QString& resumeFrom = {}, qint64 resumeTotal = 0);
    // Empty on success, else the error text.
    QString cancel(const QString& id);
    [[nodiscard]] bool isRegistered(const QString& id) const;
    // Deletes a partial file ("*.part", not a link) that no running transfer writes.
    void discardPartial(const QString& path);

    static const QString unknownIdError;

private:
    friend class DownloadTransfer;
    friend class DownloadWorker;

    // Progress of an attempt that still owns its id.
    void report(const DownloadAttempt& attempt, const QString& name, const boost::json::value& payload);
    // Ends an attempt: drops its registry entry (when the id is still its own), then sends its final
    // event, so a listener that sees the event finds the id gone. A superseded attempt sends nothing.
    void finish(const DownloadAttemptPtr& attempt, const QString& name, const boost::json::value& payload);
    void wake(const DownloadAttemptPtr& attempt);

    EventSink m_sink;
    mutable QMutex m_mutex;
    QHash<QString, DownloadAttemptPtr> m_registry;
    QThread* m_thread;
    DownloadWorker* m_worker;
};
