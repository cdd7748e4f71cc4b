#pragma once

#include "host/qmlinstances.h"
#include "ui/reading/palette/shortcuttable.h"
#include "ui/reading/post/replytreerules.h"

#include <QtQml/qqml.h>

// QML singletons of classes that can be built without arguments. Qt 6.4 default-constructs a new
// instance for a singleton declared on such a class itself, so each is declared on a wrapper whose
// create() hands out the instance the engine's root owns. Only the module's registration reads
// this header.

struct ReplyTreeRulesQmlSingleton {
    Q_GADGET
    QML_FOREIGN(ReplyTreeRules)
    QML_NAMED_ELEMENT(ReplyTreeRules)
    QML_SINGLETON
public:
    static ReplyTreeRules* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<ReplyTreeRules>(engine);
    }
};

struct ShortcutTableQmlSingleton {
    Q_GADGET
    QML_FOREIGN(ShortcutTable)
    QML_NAMED_ELEMENT(ShortcutTable)
    QML_SINGLETON
public:
    static ShortcutTable* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<ShortcutTable>(engine);
    }
};
