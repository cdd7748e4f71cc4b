#pragma once

#include "host/qmlinstances.h"
#include "ui/shell/appevents.h"
#include "ui/shell/notices.h"
#include "ui/shell/router.h"

#include <QtQml/qqml.h>

// QML singletons of classes that can be built without arguments. Qt 6.4 default-constructs a new
// instance for a singleton declared on such a class itself, so each is declared on a wrapper whose
// create() hands out the instance the engine's root owns. Only the module's registration reads
// this header.

struct RouterQmlSingleton {
    Q_GADGET
    QML_FOREIGN(Router)
    QML_NAMED_ELEMENT(Router)
    QML_SINGLETON
public:
    static Router* create(QQmlEngine* engine, QJSEngine*) { return QmlInstances::singleton<Router>(engine); }
};

struct NoticesQmlSingleton {
    Q_GADGET
    QML_FOREIGN(Notices)
    QML_NAMED_ELEMENT(Notices)
    QML_SINGLETON
public:
    static Notices* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<Notices>(engine);
    }
};

struct AppEventsQmlSingleton {
    Q_GADGET
    QML_FOREIGN(AppEvents)
    QML_NAMED_ELEMENT(AppEvents)
    QML_SINGLETON
public:
    static AppEvents* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<AppEvents>(engine);
    }
};
