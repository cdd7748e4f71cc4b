/*
 * Fills a profile's summary from JSON, keeping the number of stored filters but not the rules
 * themselves; a value that is not an object leaves the defaults.
 */
#include "ui/library/filters/filterprofile.h"

#include "host/json.h"

FilterProfile::FilterProfile(const boost::json::value& json) {
    const auto* object = json.if_object();
    if (object == nullptr)
        return;
    m_id = json::stringAt(*object, "id");
    m_name = json::stringAt(*object, "name");
    if (const auto* filters = object->if_contains("filters"); filters != nullptr && filters->is_array())
        m_ruleCount = int(filters->get_array().size());
    m_createdAt = json::integerAt(*object, "createdAt");
    m_updatedAt = json::integerAt(*object, "updatedAt");
}
