#pragma once

#include "sites/contentsource.h"

#include <memory>

class DesktopColorScheme;
class PersistenceAdapter;
class QmlInstances;
class SettingsStore;
class Theme;

// Settings: the persisted settings store, the desktop's colour scheme and the theme drawn from both.
class SettingsGroup {
public:
    SettingsGroup(PersistenceAdapter& persistence, QmlInstances& instances);
    ~SettingsGroup();

    [[nodiscard]] SettingsStore& settings() const { return *m_settings; }
    [[nodiscard]] Theme& theme() const { return *m_theme; }
    // `showNsfw` and `selectedSource` of the settings store, read at each call.
    [[nodiscard]] ContentSourceReader contentSources() const;

private:
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<DesktopColorScheme> m_colorScheme;
    std::unique_ptr<Theme> m_theme;
};
