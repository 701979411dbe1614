#pragma once

// The pure parts of the Linux core adapter, which speaks the client's three core command lines on
// top of Debian's v2ray 4.34 and its v2ctl: the document rewrite and the statistics answer.

#include "core/json.h"

#include <QByteArray>
#include <QString>

#include <stdexcept>

// Thrown when a document asks for something v2ray 4.34 would silently leave out, such as a
// security layer it does not know; running it anyway would connect without that protection.
class AdapterRefusal : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class CoreAdapter
{
public:
    // Rewrites, in a copy, only what v2ray 4.34 refuses; everything else keeps its value and key
    // order. Throws AdapterRefusal for documents that would run with less protection than they ask
    // for, and std::runtime_error when the document is not a JSON object.
    static Json adaptDocument(const Json &document);

    // The v2ctl request for StatsService.QueryStats in protobuf text format.
    static QString queryRequest(const QString &pattern, bool reset);

    // Turns v2ctl's QueryStats answer (protobuf text format) into the JSON a current core prints:
    // {"stat": [{"name", "value"}, ...]} with `value` left out when zero, "{}" when nothing matched.
    // Throws std::runtime_error when the text is not a well-formed answer.
    static QByteArray statsAnswerToJson(const QByteArray &protoText);

    // The statistics service's method as v2ray 4.34 serves it over gRPC.
    static constexpr const char *statsMethodPath = "/v2ray.core.app.stats.command.StatsService/QueryStats";

    // The gRPC request body for QueryStats: one uncompressed length-prefixed message holding the
    // protobuf QueryStatsRequest {pattern = 1, reset = 2}.
    static QByteArray statsRequestMessage(const QString &pattern, bool reset);

    // Turns the gRPC response body of QueryStats (one length-prefixed protobuf QueryStatsResponse,
    // repeated Stat {name = 1, value = 2} as field 1) into the same JSON as statsAnswerToJson.
    // Throws std::runtime_error when the body is not one well-formed, uncompressed message.
    static QByteArray statsResponseToJson(const QByteArray &grpcBody);

    // The adapter's one-line answer to "version", given the first line of `v2ray -version`.
    static QString versionLine(const QString &v2rayVersionLine);
};
