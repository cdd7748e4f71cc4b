#pragma once

#include <QHash>
#include <QObject>

class QJSEngine;
class QQmlEngine;

// The objects one composition root owns, found by their exact type from the root's QML engine:
// the instances its QML singletons stand for (each singleton's `create()` returns one) and the
// services objects QML creates look up. A reload builds a new root with a new engine and a new
// set; the objects stay owned by C++.
class QmlInstances : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    template <typename T>
    T* add(T* object) {
        m_objects.insert(&T::staticMetaObject, object);
        return object;
    }
    // Makes this set the one `of(engine)` and the singletons of `engine` find.
    void attachTo(QQmlEngine& engine);
    [[nodiscard]] static QmlInstances* of(const QQmlEngine* engine);

    template <typename T>
    [[nodiscard]] T* find() const {
        return static_cast<T*>(m_objects.value(&T::staticMetaObject));
    }
    // The body of a QML singleton's `create()`: the engine root's instance of T, kept by C++.
    template <typename T>
    [[nodiscard]] static T* singleton(QQmlEngine* engine) {
        return static_cast<T*>(singletonObject(engine, T::staticMetaObject));
    }

private:
    static QObject* singletonObject(QQmlEngine* engine, const QMetaObject& type);

    QHash<const QMetaObject*, QObject*> m_objects;
};
