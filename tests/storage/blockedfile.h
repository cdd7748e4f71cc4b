#pragma once
// Test helper: a file whose load blocks until the test releases it.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Makes a file a named pipe: its load blocks on the worker until release() writes it, so
// a test can act while the file is still loading.
class BlockedFile {
public:
    explicit BlockedFile(QString path)
        : m_path(std::move(path)) {
        m_ok = ::mkfifo(QFile::encodeName(m_path).constData(), 0600) == 0;
    }
    ~BlockedFile() {
        if (!m_ok || m_released)
            return;
        // Never wait here: a reader, if any, gets an empty object; else the pipe just goes away.
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            [[maybe_unused]] const auto n = ::write(fd, "{}", 2);
            ::close(fd);
        }
        ::unlink(QFile::encodeName(m_path).constData());
    }
    bool ok() const { return m_ok; }
    void release(const QByteArray& content) {
        if (!m_ok || m_released)
            return;
        m_released = true;
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY); // waits for the reader
        if (fd >= 0) {
            [[maybe_unused]] const auto n = ::write(fd, content.constData(), size_t(content.size()));
            ::close(fd);
        }
    }

private:
    QString m_path;
    bool m_ok = false;
    bool m_released = false;
};
