#include "app/qmlposttranslation.h"

#include "app/uiroot.h"
#include "ui/settings/settingsstore.h"

#include <QQmlEngine>

QmlPostTranslation::QmlPostTranslation(QObject* parent)
    : PostTranslation(parent) {}

void QmlPostTranslation::classBegin() {
    setReady(false);
    if (UiRoot* root = UiRoot::of(qmlEngine(this)))
        setServices(root->store<Translator>(), root->store<SettingsStore>());
}

void QmlPostTranslation::componentComplete() {
    setReady(true);
}
