// Feeds arbitrary bytes to link recognition as pasted text or a subscription body. Besides the
// sanitizers' findings, any entry that breaks what import promises aborts the run.

#include "core/base64_util.h"
#include "intake/link_parser.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    const QStringList links = LinkParser::extractLinks(text);
    const QList<VpnConfig> configs = LinkParser::parseAll(text, QStringLiteral("fuzz"));
    check(configs.size() <= links.size());
    for (const VpnConfig &config : configs) {
        check(links.contains(config.link));
        check(!config.name.isEmpty());
        check(config.protocol == LinkParser::protocolLabel(config.link));
        check(config.protocol != QLatin1String("UNKNOWN"));
        check(config.subscriptionId == QStringLiteral("fuzz"));
    }
    // Repeats removal: every link is distinct. A link is refused exactly when it is not imported,
    // and a refusal always says why.
    for (qsizetype i = 0; i < links.size(); ++i) {
        check(links.indexOf(links[i]) == i);
        const std::optional<QString> reason = LinkParser::refusalReason(links[i]);
        check(reason.has_value() != LinkParser::parse(links[i], std::nullopt).has_value());
        check(!reason || !reason->isEmpty());
    }

    Base64Util::tryDecode(text);
    LinkParser::isSubscriptionUrl(text);
    return 0;
}
