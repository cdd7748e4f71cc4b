#pragma once

#include "host/qmlinstances.h"
#include "ui/viewstate/mediaviewerstore.h"
#include "ui/viewstate/overlaystore.h"

#include <QtQml/qqml.h>

// QML singletons of classes that can be built without arguments. Qt 6.4 default-constructs a new
// instance for a singleton declared on such a class itself, so each is declared on a wrapper whose
// create() hands out the instance the engine's root owns. Only the module's registration reads
// this header.

struct OverlayStoreQmlSingleton {
    Q_GADGET
    QML_FOREIGN(OverlayStore)
    QML_NAMED_ELEMENT(OverlayStore)
    QML_SINGLETON
public:
    static OverlayStore* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<OverlayStore>(engine);
    }
};

struct MediaViewerStoreQmlSingleton {
    Q_GADGET
    QML_FOREIGN(MediaViewerStore)
    QML_NAMED_ELEMENT(MediaViewerStore)
    QML_SINGLETON
public:
    static MediaViewerStore* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<MediaViewerStore>(engine);
    }
};
