#pragma once

#include "app/composition/readinggroup.h"

#include <functional>
#include <memory>

class DecodedPictures;
class MediaViewerState;
class OffscreenImageDecoder;
class QNetworkAccessManager;
class QmlInstances;

// The media viewer: its full-size pictures are decoded off the GUI thread and kept only for the
// current item and its neighbours.
class ViewerGroup {
public:
    // The groups below it are those of the reading group; `network` is the QML engine's network
    // access manager once there is an engine.
    ViewerGroup(const ReadingGroup::Needs& needs, std::function<QNetworkAccessManager*()> network,
                QmlInstances& instances);
    ~ViewerGroup();

    [[nodiscard]] DecodedPictures& pictures() const { return *m_pictures; }
    [[nodiscard]] MediaViewerState& state() const { return *m_state; }

private:
    std::unique_ptr<OffscreenImageDecoder> m_decoder;
    std::unique_ptr<DecodedPictures> m_pictures;
    std::unique_ptr<MediaViewerState> m_state;
};
