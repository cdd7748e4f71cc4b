#pragma once

#include <QByteArray>
#include <boost/json/value.hpp>

// JSON text for files people open: one member or element per line, indented by `indent` blanks a
// level, members in their stored order, empty objects and lists as {} and []. Numbers read back as
// the same values (doubles in their shortest form, 1.5 not 1.5E0); non-finite numbers become null.
[[nodiscard]] QByteArray prettyJson(const boost::json::value& value, int indent = 2);
