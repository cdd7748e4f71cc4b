/*
 * Builds the settings store first, then the colour scheme, then the theme, which holds pointers to
 * both, and registers all three with the QML instances.
 */
#include "app/composition/settingsgroup.h"

#include "host/qmlinstances.h"
#include "ui/settings/desktopcolorscheme.h"
#include "ui/settings/settingsstore.h"
#include "ui/settings/theme.h"

SettingsGroup::SettingsGroup(PersistenceAdapter& persistence, QmlInstances& instances)
    : m_settings(std::make_unique<SettingsStore>(&persistence))
    , m_colorScheme(std::make_unique<DesktopColorScheme>())
    , m_theme(std::make_unique<Theme>(m_settings.get(), m_colorScheme.get())) {
    m_colorScheme->connectToPortal();
    instances.add(m_settings.get());
    instances.add(m_colorScheme.get());
    instances.add(m_theme.get());
}

SettingsGroup::~SettingsGroup() = default;

ContentSourceReader SettingsGroup::contentSources() const {
    // The reader captures the store's pointer, not the group, so it must not be called once the
    // group is gone.
    const SettingsStore* settings = m_settings.get();
    return [settings] { return ContentSource{settings->showNsfw(), settings->selectedSource()}; };
}
