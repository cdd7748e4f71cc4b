#pragma once

#include <memory>

class ApiClient;
class CatalogStore;
class CommentParser;
class HostBridge;
class ProxiedMediaCache;
class QmlInstances;
class RequestRouter;
class SiteConfig;
class ThreadStore;

// The sites: the proxy's request router, the site table, the comment parser, the API client, the
// board and thread documents over it, and the cache of proxied media.
class SitesGroup {
public:
    SitesGroup(HostBridge& bridge, QmlInstances& instances);
    ~SitesGroup();

    [[nodiscard]] RequestRouter& requests() const { return *m_requests; }
    [[nodiscard]] const SiteConfig& config() const { return *m_config; }
    [[nodiscard]] const std::shared_ptr<const CommentParser>& commentParser() const {
        return m_commentParser;
    }
    [[nodiscard]] ApiClient& api() const { return *m_api; }
    [[nodiscard]] CatalogStore& catalogs() const { return *m_catalogs; }
    [[nodiscard]] ThreadStore& threads() const { return *m_threads; }
    [[nodiscard]] ProxiedMediaCache& media() const { return *m_media; }

private:
    std::unique_ptr<RequestRouter> m_requests;
    std::unique_ptr<SiteConfig> m_config;
    std::shared_ptr<const CommentParser> m_commentParser;
    std::unique_ptr<ApiClient> m_api;
    std::unique_ptr<CatalogStore> m_catalogs;
    std::unique_ptr<ThreadStore> m_threads;
    std::unique_ptr<ProxiedMediaCache> m_media;
};
