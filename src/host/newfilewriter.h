#pragma once

#include <QByteArray>
#include <QString>

// The outcome of saving a file for the user: its path, or the reason it could not be written.
struct SavedFile {
    QString path;
    QString error;
    [[nodiscard]] bool ok() const { return error.isEmpty(); }
};

// Files the user takes out of the program, saved as a browser saves a download: into a folder,
// under a plain file name, never over an existing file.
namespace newfilewriter {

// "name (n).ext": the number goes before the last extension ("g-100 (1).md", "notes (2)").
[[nodiscard]] QString numberedName(const QString& name, int number);
// True for a plain file name: not empty, not "." or "..", no path separator, no NUL.
[[nodiscard]] bool isPlainFileName(const QString& name);
// Writes bytes as a new file in `folder` (made when missing) under `name`, or the first free
// "name (n).ext". The name is claimed before writing, so two saves never take the same one, and the
// bytes are written to a temporary file renamed over the claimed (empty) one, so a failed write
// leaves nothing behind. Blocking: run it off the GUI thread.
[[nodiscard]] SavedFile write(const QString& folder, const QString& name, const QByteArray& bytes);

} // namespace newfilewriter
