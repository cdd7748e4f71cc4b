/*
 * Builds the chain from the host bridge to the site data: the request router and site table first,
 * then the API client over them, then the catalog and thread stores over the client. The media
 * cache uses the same request router.
 */
#include "app/composition/sitesgroup.h"

#include "host/hostbridge.h"
#include "host/qmlinstances.h"
#include "sites/apiclient.h"
#include "sites/catalogstore.h"
#include "sites/commentmarkup.h"
#include "sites/proxiedmediacache.h"
#include "sites/requestrouter.h"
#include "sites/siteconfig.h"
#include "sites/threadstore.h"

// The initialisers use earlier members, so the declaration order in the class matters. The comment
// parser is shared between the API client and this group.
SitesGroup::SitesGroup(HostBridge& bridge, QmlInstances& instances)
    : m_requests(std::make_unique<RequestRouter>(bridge))
    , m_config(std::make_unique<SiteConfig>(bridge.config()))
    , m_commentParser(std::make_shared<CommentParser>(bridge.config()))
    , m_api(std::make_unique<ApiClient>(*m_requests, m_config->apiBaseUrl(), m_commentParser))
    , m_catalogs(std::make_unique<CatalogStore>(*m_api, *m_config))
    , m_threads(std::make_unique<ThreadStore>(*m_api, *m_config))
    , m_media(std::make_unique<ProxiedMediaCache>(
          *m_requests,
          [config = m_config.get()](const QString& url) { return config->isProxiedMediaUrl(url); },
          ProxiedMediaCache::defaultByteBound)) {
    instances.add(m_catalogs.get());
    instances.add(m_threads.get());
    instances.add(m_media.get());
}

SitesGroup::~SitesGroup() = default;
