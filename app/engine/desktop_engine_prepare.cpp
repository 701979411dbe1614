// DesktopEngine: the document the core is started with.

#include "engine/desktop_engine.h"

#include "core/json.h"

#include <stdexcept>

namespace {

// Builds one inbound bound to the loopback address, so other machines cannot reach it. A null
// `sniffing` leaves the key out altogether instead of writing an empty object.
Json localInbound(const char *tag, int port, const char *protocol, Json settings, const Json *sniffing)
{
    Json inbound = Json::object();
    inbound["tag"] = tag;
    inbound["listen"] = "127.0.0.1";
    inbound["port"] = port;
    inbound["protocol"] = protocol;
    inbound["settings"] = std::move(settings);
    if (sniffing)
        inbound["sniffing"] = *sniffing;
    return inbound;
}

// The object under `key`, or a new empty one when it is missing or of another type.
Json takeObject(const Json &parent, const char *key)
{
    // The result is a copy, so a caller that changes it has to store it back in the parent.
    const auto it = parent.find(key);
    return it != parent.end() && it->is_object() ? *it : Json::object();
}

} // namespace

QString DesktopEngine::_prepare(const QString &text, quint16 socks, quint16 http, quint16 statsApi)
{
    std::optional<Json> parsed = json::parseBounded(text.toUtf8());
    if (!parsed || !parsed->is_object())
        throw std::runtime_error("The core configuration is not a JSON object");
    Json document = std::move(*parsed);

    // The user's sniffing choice rides on the first inbound that has one.
    std::optional<Json> sniffing;
    // The search has to finish before "inbounds" is replaced below. For inbounds [A without
    // sniffing, B with it, C with it], B's object is copied and C's is not looked at.
    if (const auto inbounds = document.find("inbounds"); inbounds != document.end() && inbounds->is_array()) {
        for (const Json &inbound : *inbounds) {
            if (inbound.is_object()) {
                if (const auto found = inbound.find("sniffing"); found != inbound.end() && found->is_object()) {
                    sniffing = *found;
                    break;
                }
            }
        }
    }
    const Json *copied = sniffing ? &*sniffing : nullptr;
    Json socksSettings = Json::object();
    socksSettings["auth"] = "noauth";
    socksSettings["udp"] = true;
    // The inbounds of the given document are all dropped, so only the three ports passed in are
    // opened. The api inbound gets no sniffing because it carries the statistics queries, not user
    // traffic.
    document["inbounds"] =
        Json::array({localInbound("socks", socks, "socks", std::move(socksSettings), copied),
                     localInbound("http", http, "http", Json::object(), copied),
                     localInbound("api", statsApi, "dokodemo-door", Json{{"address", "127.0.0.1"}}, nullptr)});

    document["stats"] = Json::object();
    Json api = Json::object();
    api["tag"] = "api";
    api["services"] = Json::array({"StatsService"});
    document["api"] = std::move(api);

    // Read, change and write back: other policy keys, and other keys under "system", survive. The
    // two flags make the core count traffic per outbound, which is what _pollStats asks for.
    Json policy = takeObject(document, "policy");
    Json system = takeObject(policy, "system");
    system["statsOutboundUplink"] = true;
    system["statsOutboundDownlink"] = true;
    policy["system"] = std::move(system);
    document["policy"] = std::move(policy);

    Json routing = takeObject(document, "routing");
    // The core takes the first rule that matches, so the api rule goes in front: a catch-all rule
    // of the user would otherwise swallow the statistics queries. Rules [A, B] become [api, A, B].
    Json rules = Json::array();
    Json apiRule = Json::object();
    apiRule["type"] = "field";
    apiRule["inboundTag"] = Json::array({"api"});
    apiRule["outboundTag"] = "api";
    rules.push_back(std::move(apiRule));
    if (const auto existing = routing.find("rules"); existing != routing.end() && existing->is_array())
        for (const Json &rule : *existing)
            rules.push_back(rule);
    routing["rules"] = std::move(rules);
    document["routing"] = std::move(routing);

    // Replaces the whole log object, so log file paths set in the given document do not survive.
    document["log"] = Json{{"loglevel", "warning"}};
    return json::dump(document);
}
