#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

// Loads a picture off-screen and decodes it asynchronously, keeping nothing: the load warms the
// caches on the way. Completes with true once the picture is decoded, false on any load or decode
// error. The window's module provides it (decoding needs QtGui).
class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    virtual QCoro::Task<bool> decode(QString url) = 0;
};
