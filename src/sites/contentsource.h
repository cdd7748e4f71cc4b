#pragma once

#include <QString>
#include <functional>

// What a request asks the proxy for: the content mode and the site. Callers that the behaviour
// says "read `showNsfw` and `selectedSource` from the settings store" take a reader, called at the
// moment the behaviour reads them; the settings group wires it to the settings store.
struct ContentSource {
    bool showNsfw = false;
    QString site = QStringLiteral("4chan");
};
using ContentSourceReader = std::function<ContentSource()>;

// The site named, or the one being read when none is.
[[nodiscard]] inline QString siteOrCurrent(const QString& site, const ContentSourceReader& sources) {
    if (!site.isEmpty())
        return site;
    return sources ? sources().site : ContentSource{}.site;
}
