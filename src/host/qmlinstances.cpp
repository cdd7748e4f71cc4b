/*
 * Ties a set of objects to one QML engine by keeping a pointer to the set in a dynamic property of
 * the engine. of() reads the property back, and singletonObject uses it to find the object
 * registered under a type's meta-object.
 */
#include "host/qmlinstances.h"

#include "host/logging.h"

#include <QQmlEngine>

namespace {
constexpr const char* engineProperty = "_ostrivaneQmlInstances";
} // namespace

void QmlInstances::attachTo(QQmlEngine& engine) {
    engine.setProperty(engineProperty, QVariant::fromValue<QObject*>(this));
}

QmlInstances* QmlInstances::of(const QQmlEngine* engine) {
    return engine == nullptr
               ? nullptr
               : qobject_cast<QmlInstances*>(engine->property(engineProperty).value<QObject*>());
}

QObject* QmlInstances::singletonObject(QQmlEngine* engine, const QMetaObject& type) {
    const QmlInstances* instances = of(engine);
    QObject* object = instances != nullptr ? instances->m_objects.value(&type) : nullptr;
    if (object == nullptr) {
        qCWarning(lcShell) << "no instance of" << type.className() << "for this QML engine";
        return nullptr;
    }
    // Without this the engine would own the object that a singleton's create() returns, and would
    // delete it together with itself.
    QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    return object;
}
