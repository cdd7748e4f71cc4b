#pragma once

#include <functional>
#include <memory>

class HostBridge;
class MediaViewerStore;
class Notices;
class OverlayStore;
class Prefetcher;
class QNetworkAccessManager;
class QmlInstances;
class SettingsGroup;
class SitesGroup;
class TextFileSaver;

// What every view shares: the notices at the bottom of the window, the hand-over of exported
// files, the media viewer's and overlays' state, and the prefetcher of boards, threads and pictures.
class ViewStateGroup {
public:
    // `network` is the QML engine's network access manager once there is an engine.
    ViewStateGroup(HostBridge& bridge, const SettingsGroup& settings, const SitesGroup& sites,
                   std::function<QNetworkAccessManager*()> network, QmlInstances& instances);
    ~ViewStateGroup();

    [[nodiscard]] Notices& notices() const { return *m_notices; }
    [[nodiscard]] TextFileSaver& fileSaver() const { return *m_fileSaver; }
    [[nodiscard]] MediaViewerStore& viewer() const { return *m_viewer; }
    [[nodiscard]] OverlayStore& overlays() const { return *m_overlays; }
    [[nodiscard]] Prefetcher& prefetcher() const { return *m_prefetcher; }

private:
    std::unique_ptr<Notices> m_notices;
    std::unique_ptr<TextFileSaver> m_fileSaver;
    std::unique_ptr<MediaViewerStore> m_viewer;
    std::unique_ptr<OverlayStore> m_overlays;
    std::unique_ptr<Prefetcher> m_prefetcher;
};
