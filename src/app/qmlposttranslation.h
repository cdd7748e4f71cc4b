#pragma once

#include "ui/reading/posttranslation.h"

#include <QQmlParserStatus>

// PostTranslation as QML creates it (`PostTranslation { postNo: ...; comment: ...; site: ... }`):
// it finds the translator and the settings through the engine's UI layer and decides about
// automatic translation once all its properties are set.
class QmlPostTranslation : public PostTranslation, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
public:
    explicit QmlPostTranslation(QObject* parent = nullptr);

    void classBegin() override;
    void componentComplete() override;
};
