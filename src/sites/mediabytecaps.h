#pragma once

#include <QtGlobal>

// The largest media bodies the program accepts, by where the bytes end up. A body past its cap
// fails its request at once ("Response too large: ..."), so a server that streams without end
// costs at most the cap.
namespace mediabytecaps {

// Pictures held whole in memory that QML loads itself or the proxied-media cache keeps for a
// picture element: thumbnails, flags, previews and the GIFs a view animates. 4chan's largest
// files are 4 MiB (8 MiB on a few boards); hundreds of these may load at once.
inline constexpr qint64 picture = 8ll * 1024 * 1024;

// A full-size picture the viewer decodes in C++, one item and its neighbours at a time.
inline constexpr qint64 fullPicture = 64ll * 1024 * 1024;

// Videos and documents: written to a temporary file as they arrive, never held in memory.
inline constexpr qint64 file = 256ll * 1024 * 1024;

} // namespace mediabytecaps
