#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>

// The outcome of saving a file for the user: its path, or the reason it could not be written.
struct SavedFile {
    QString path;
    QString error;
    [[nodiscard]] bool ok() const { return error.isEmpty(); }
};

// Files the user takes out of the program (exports and downloads), saved as a browser saves a
// download: into a folder, under a plain file name, never over an existing file.
namespace newfilewriter {

// The highest number tried before a folder counts as full.
constexpr int maxNumber = 9999;
// The longest name (UTF-8 bytes) given to a new file, so that the name with the longest number
// (" (9999)") and a partial file's ".part" still fit the 255 bytes of the usual file systems.
constexpr int maxNameBytes = 255 - 7 - 5;

// What one try at a name came to.
enum class Claim {
    Claimed, // the name is ours now
    Taken,   // something is there already: try the next number
    Failed,  // the folder refuses: give up
};

// "name (n).ext": the number goes before the last extension ("g-100 (1).md", "notes (2)").
[[nodiscard]] QString numberedName(const QString& name, int number);
// True for a plain file name: not empty, not "." or "..", no path separator, no control character.
[[nodiscard]] bool isPlainFileName(const QString& name);
// True when the folder holds an entry of that name, a dangling symbolic link included.
[[nodiscard]] bool isTaken(const QString& path);

// The one way a free name is found: `claim` is tried on `name`, then on "name (1).ext" and up, in
// `folder`, until it claims one (its path is the answer) or fails (empty). `claim` must take the
// name atomically (an exclusive create, a rename that never replaces), so that nothing which
// appears meanwhile is replaced and two claims never win the same name.
[[nodiscard]] QString claimFreeName(const QString& folder, const QString& name,
                                    const std::function<Claim(const QString& path)>& claim);
// Opens `file` as a new file at `path` (write-only, plus `mode`) unless anything is there
// (O_EXCL: not even a dangling link is followed). Left open when claimed; else errorString() tells.
[[nodiscard]] Claim createExclusively(QFile& file, const QString& path, QIODevice::OpenMode mode = {});
// Moves the file `from` to `to` unless anything is at `to`, in one step that cannot replace an
// entry appearing meanwhile. Both lie in one folder.
[[nodiscard]] Claim moveExclusively(const QString& from, const QString& to, QString* error);

// Writes bytes as a new file in `folder` (made when missing) under `name`, or the first free
// "name (n).ext". The name is claimed before writing, so two saves never take the same one, and the
// bytes are written to a temporary file renamed over the claimed (empty) one, so a failed write
// leaves nothing behind. Blocking: run it off the GUI thread.
[[nodiscard]] SavedFile write(const QString& folder, const QString& name, const QByteArray& bytes);

} // namespace newfilewriter
