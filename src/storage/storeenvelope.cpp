/*
 * Converts between a store's state and the text kept for it. Reading never throws its verdict
 * away: the text is sorted into a Kind, and only Kind::State carries fields to merge.
 */
#include "storage/storeenvelope.h"

#include "host/json.h"

#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

namespace storeenvelope {

// State {"a":1} with version 2 becomes {"state":{"a":1},"version":2}.
QString serialize(const boost::json::object& state, int version) {
    // Written by hand so the state is not copied into an envelope object first.
    std::string text = "{\"state\":";
    text += json::serializeText(state);
    text += ",\"version\":";
    text += std::to_string(version);
    text += '}';
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

Reading read(const std::optional<QString>& text, int version) {
    Reading reading;
    if (!text)
        return reading;
    const QByteArray utf8 = text->toUtf8();
    QString error;
    auto value = json::parse(std::string_view(utf8.constData(), size_t(utf8.size())), &error);
    if (!value) {
        reading.kind = Reading::Kind::Invalid;
        reading.error = QStringLiteral("stored text is not valid JSON: %1").arg(error);
        return reading;
    }
    // null, or anything that is not an envelope object, reads as nothing saved.
    auto* envelope = value->if_object();
    if (envelope == nullptr)
        return reading;
    // An envelope whose version is absent or not a number is not rejected; it goes on to the state
    // check as if it matched.
    if (const auto* stored = envelope->if_contains("version"); stored != nullptr && stored->is_number()) {
        // A stored 2.0 matches version 2 through the double comparison. Where integerOf yields no
        // value, version + 1 stands in, which differs from version and so reads as foreign.
        const bool same = stored->is_double() ? stored->get_double() == double(version)
                                              : json::integerOf(stored).value_or(version + 1) == version;
        if (!same) {
            reading.kind = Reading::Kind::ForeignVersion;
            return reading;
        }
    }
    // An empty state object still counts as State; a missing one or another JSON type leaves the
    // kind at Nothing.
    if (auto* state = envelope->if_contains("state"); state != nullptr && state->is_object()) {
        reading.kind = Reading::Kind::State;
        reading.state = std::move(state->get_object());
    }
    return reading;
}

} // namespace storeenvelope
