#pragma once

#include "sampledata/samplemedia.h"
#include "sampledata/samplemediahosts.h"
#include "sampledata/samplethreadspec.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

// Turns thread specs into posts in the 4chan JSON shape. Posts of the non-default sites also carry
// archive_thumb_url / archive_file_url on the configured media hosts (some scheme-relative).
class SampleThreadWriter {
public:
    SampleThreadWriter(SampleMediaHosts hosts, SampleMediaFacts facts);

    // Opening post first; it carries replies, images and last_modified like a catalog entry.
    [[nodiscard]] boost::json::array posts(const SampleThreadSpec& spec) const;
    // The opening post as the catalog lists it.
    [[nodiscard]] boost::json::object catalogEntry(const SampleThreadSpec& spec) const;

    [[nodiscard]] const SampleMediaHosts& hosts() const { return m_hosts; }

private:
    SampleMediaHosts m_hosts;
    SampleMediaFacts m_facts;
};
