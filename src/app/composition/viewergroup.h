#pragma once

#include <functional>
#include <memory>

class ViewStateGroup;
class DecodedPictures;
class DownloadsGroup;
class HostBridge;
class LibraryGroup;
class MediaViewerState;
class OffscreenImageDecoder;
class QNetworkAccessManager;
class QmlInstances;
class SettingsGroup;
class SitesGroup;

// The media viewer: its full-size pictures are decoded off the GUI thread and kept only for the
// current item and its neighbours.
class ViewerGroup {
public:
    struct Needs {
        HostBridge& bridge;
        const SettingsGroup& settings;
        const SitesGroup& sites;
        const ViewStateGroup& viewState;
        const LibraryGroup& library;
        const DownloadsGroup& downloads;
        // The QML engine's network access manager once there is an engine.
        std::function<QNetworkAccessManager*()> network;
    };
    ViewerGroup(const Needs& needs, QmlInstances& instances);
    ~ViewerGroup();

    [[nodiscard]] DecodedPictures& pictures() const { return *m_pictures; }
    [[nodiscard]] MediaViewerState& state() const { return *m_state; }

private:
    std::unique_ptr<OffscreenImageDecoder> m_decoder;
    std::unique_ptr<DecodedPictures> m_pictures;
    std::unique_ptr<MediaViewerState> m_state;
};
