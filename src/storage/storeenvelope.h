#pragma once

#include <QString>
#include <boost/json/object.hpp>
#include <optional>

// The store envelope: the JSON text {"state":{...},"version":N}, members in that order.
namespace storeenvelope {

// What a stored text holds, as the loading protocol sees it.
struct Reading {
    enum class Kind {
        Nothing,        // no text, the JSON text null, or no usable "state" object
        State,          // saved fields in `state`
        ForeignVersion, // "version" is a number different from the store's version
        Invalid,        // not valid JSON (`error` tells why)
    };
    Kind kind = Kind::Nothing;
    boost::json::object state;
    QString error;
};

[[nodiscard]] QString serialize(const boost::json::object& state, int version);
[[nodiscard]] Reading read(const std::optional<QString>& text, int version);

} // namespace storeenvelope
