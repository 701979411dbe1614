/*
 * Downloads subscriptions from a local HTTP server and compares the imported links, the header
 * figures and the error texts with what is expected. In the table-driven tests a row holds a ready
 * response, which the test puts on a route before it calls SubscriptionService::fetch(). The
 * returned task is run to its end by outcomeOf(), which turns a thrown exception into text, so
 * that success and failure can be compared alike. Compressed bodies are made with zlib, either
 * whole or as an endless stream, to exercise decoding and the size limit.
 */
#include "intake/subscription_service.h"

#include "free_ports.h"
#include "local_http_server.h"
#include "sample_links.h"
#include "test_store.h"

#include <QElapsedTimer>
#include <QNetworkProxy>
#include <QRandomGenerator>
#include <QSslConfiguration>
#include <QTest>

#include <zlib.h>

using namespace std::chrono_literals;
using Response = LocalHttpServer::Response;
using OptText = std::optional<QString>;
using OptInt = std::optional<qint64>;

// Lets a response be a column of the test tables, whose values Qt Test stores by metatype.
Q_DECLARE_METATYPE(Response)

namespace {

// Part of every path: the subscription URL is a credential and must never reach an error text.
const QString secret = QStringLiteral("t0k3n-s3cr3t");

// Holds either a result or the text of the exception. The tests print `error` when `result` is
// missing, so a failed download explains itself.
struct Outcome
{
    std::optional<SubscriptionFetchResult> result;
    QString error;
};

// Takes the task by value because running it uses it up. Only exceptions derived from
// std::exception become text; others pass through to the caller.
Outcome outcomeOf(QCoro::Task<SubscriptionFetchResult> task)
{
    try {
        return {runTask(std::move(task)), {}};
    } catch (const std::exception &e) {
        return {std::nullopt, QString::fromUtf8(e.what())};
    }
}

// Gives an empty string when the download succeeded. Comparing with QString() therefore asserts
// success, and comparing with an error text fails if the download unexpectedly works.
QString failureOf(QCoro::Task<SubscriptionFetchResult> task)
{
    return outcomeOf(std::move(task)).error;
}

Response ok(const QByteArray &body, LocalHttpServer::Headers headers = {})
{
    Response r;
    r.body = body;
    r.headers = std::move(headers);
    return r;
}

// Serves redirects and error answers. A body can be added to show that its links are ignored
// because of the status.
Response status(int code, LocalHttpServer::Headers headers = {}, const QByteArray &body = {})
{
    Response r;
    r.status = code;
    r.headers = std::move(headers);
    r.body = body;
    return r;
}

// `data` compressed whole: windowBits 31 gives gzip, 15 the zlib form of "deflate", -15 raw deflate.
QByteArray compressed(const QByteArray &data, int windowBits = 31)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        qFatal("deflateInit2 failed");
    // deflateBound() gives the largest possible output for this input, so one finishing call is
    // enough. It is asked after deflateInit2() because the bound depends on the chosen settings
    // and wrapper.
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    // zlib declares its input pointer without const but does not write through it.
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    // Any result but Z_STREAM_END means that the stream is not complete, and a cut body would make
    // the tests fail for the wrong reason.
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
        qFatal("deflate failed");
    // Cuts off the part of the buffer that was never written.
    out.resize(int(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// Only labels the body and does not compress it, so a row can pair a body with a coding that does
// not fit it.
Response encoded(const QByteArray &body, const QByteArray &coding)
{
    return ok(body, {{"Content-Encoding", coding}});
}

// A gzip body that never ends: `block` compressed once, and then the same compressed block again
// and again. Each block is flushed completely, so it refers to nothing before it and the
// repetition is a valid stream that expands to `block` each time.
std::function<QByteArray()> endlessGzip(const QByteArray &block)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        qFatal("deflateInit2 failed");
    // Both calls work on the same stream, so what the second one returns continues the first and
    // carries no gzip header.
    const auto flushed = [&stream, &block] {
        // The bound is meant for a single finishing call, so some room is added for the marker
        // that a flush writes.
        QByteArray out(int(deflateBound(&stream, uLong(block.size()))) + 64, Qt::Uninitialized);
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(block.constData()));
        stream.avail_in = uInt(block.size());
        stream.next_out = reinterpret_cast<Bytef *>(out.data());
        stream.avail_out = uInt(out.size());
        // total_out counts from the start of the stream, so the size of this piece is the
        // difference between its values after and before the call.
        const uLong before = stream.total_out;
        // Z_OK alone is not enough: input left over would mean that the piece does not hold the
        // whole block.
        if (deflate(&stream, Z_FULL_FLUSH) != Z_OK || stream.avail_in != 0)
            qFatal("deflate failed");
        out.resize(int(stream.total_out - before));
        return out;
    };
    const QByteArray first = flushed(); // with the gzip header
    const QByteArray again = flushed();
    // The stream is dropped without Z_FINISH, so neither an end marker nor a trailer is ever
    // produced.
    deflateEnd(&stream);
    // std::function copies the lambda, and the copies have to share the flag, or a copy could send
    // the gzip header a second time. The pointer also lets the lambda change the flag without
    // being mutable.
    auto sentFirst = std::make_shared<bool>(false);
    return [first, again, sentFirst] {
        if (!*sentFirst) {
            *sentFirst = true;
            return first;
        }
        return again;
    };
}

} // namespace

// Qt Test pairs each slot with the `_data` slot of the same name and runs it once for each row. A
// test that needs a server makes its own, so routes and recorded requests do not carry over.
class TestSubscriptionFetch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void success_data();
    void success();
    void failure_data();
    void failure();
    void sendsOnlyTheUserAgent();
    void slowServerHitsTheWholeExchangeLimit();
    void largeBodies();
    void compressedBodyStopsAtTheCap_data();
    void compressedBodyStopsAtTheCap();
    void refusedConnection();
    void certificatesAreVerified();
    void invalidUrl_data();
    void invalidUrl();
};

// Runs once before the first test. The application proxy holds for the whole process, so no test
// has to set it again.
void TestSubscriptionFetch::initTestCase()
{
    // Loopback only, whatever proxy the environment names.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
}

// The rows differ in how the list is packed or in which headers come with it. `count` is the
// number of links expected, counted from the first sample link on.
void TestSubscriptionFetch::success_data()
{
    QTest::addColumn<Response>("response");
    QTest::addColumn<int>("count");
    QTest::addColumn<OptText>("title");
    QTest::addColumn<QList<qint64>>("usage"); // upload, download, total, expire seconds (0: none)
    QTest::addColumn<OptInt>("devicesUsed");
    QTest::addColumn<OptInt>("devicesLimit");

    const QByteArray three = sample::body(3).toUtf8();
    QTest::newRow("plain body, no headers")
        << ok(three) << 3 << OptText() << QList<qint64>{0, 0, 0, 0} << OptInt() << OptInt();
    QTest::newRow("gzip body") << encoded(compressed(three), "gzip") << 3 << OptText() << QList<qint64>{0, 0, 0, 0}
                               << OptInt() << OptInt();
    // Checks two things at once: the older name of the coding, and that its case does not matter.
    QTest::newRow("x-gzip body") << encoded(compressed(three), "X-GZIP") << 3 << OptText() << QList<qint64>{0, 0, 0, 0}
                                 << OptInt() << OptInt();
    QTest::newRow("deflate body, zlib form") << encoded(compressed(three, 15), "deflate") << 3 << OptText()
                                             << QList<qint64>{0, 0, 0, 0} << OptInt() << OptInt();
    // Both forms are sent under the same name "deflate", so the decoder has to tell them apart by
    // the data.
    QTest::newRow("deflate body, raw form") << encoded(compressed(three, -15), "deflate") << 3 << OptText()
                                            << QList<qint64>{0, 0, 0, 0} << OptInt() << OptInt();
    // The first line is in one member and the rest in another. A decoder that stopped at the end
    // of the first member would lose every link after the first line.
    QTest::newRow("two gzip members") << encoded(compressed(three.left(three.indexOf('\n') + 1)) +
                                                     compressed(three.mid(three.indexOf('\n') + 1)),
                                                 "gzip")
                                      << 3 << OptText() << QList<qint64>{0, 0, 0, 0} << OptInt() << OptInt();
    QTest::newRow("base64 body") << ok(three.toBase64()) << 3 << OptText() << QList<qint64>{0, 0, 0, 0} << OptInt()
                                 << OptInt();
    // The later break is inserted first, so that it does not shift the position of the other one.
    // Position 10 lies inside a group of four base64 characters, so the breaks have to be ignored
    // before the groups are decoded.
    QTest::newRow("base64 body in lines") << ok(three.toBase64().insert(40, "\r\n").insert(10, "\n")) << 3 << OptText()
                                          << QList<qint64>{0, 0, 0, 0} << OptInt() << OptInt();
    QTest::newRow("450 links keep the first 300")
        << ok(sample::body(450).toUtf8()) << 300 << OptText() << QList<qint64>{0, 0, 0, 0} << OptInt() << OptInt();
    // The header names come in mixed case, and "2.5e3" has to be read as 2500.
    QTest::newRow("every header") << ok(three, {{"Subscription-Userinfo",
                                                 "upload=100; download=2.5e3; total=10737418240; expire=1893456000"},
                                                {"PROFILE-TITLE", "base64:" + QByteArray("Gold ✓").toBase64()},
                                                {"x-devices-used", "2"},
                                                {"X-Devices-Limit", "5"}})
                                  << 3 << OptText("Gold ✓") << QList<qint64>{100, 2500, 10737418240, 1893456000}
                                  << OptInt(2) << OptInt(5);
    // Each bad value is dropped on its own: "abc" and "1=2" leave 0, while the total of 7 beside
    // them is kept. A title that cannot be decoded gives no title instead of its raw text, and the
    // unreadable device counts give no value instead of 0.
    QTest::newRow("odd header values") << ok(three,
                                             {{"subscription-userinfo", "upload=abc; download=1=2; total=7; expire=0"},
                                              {"profile-title", "BASE64:***"},
                                              {"x-devices-used", ""},
                                              {"x-devices-limit", "many"}})
                                       << 3 << OptText() << QList<qint64>{0, 0, 7, 0} << OptInt() << OptInt();
    // The HTTP client joins repeated headers with ", ", which leaves no readable pair or count.
    QTest::newRow("repeated headers") << ok(three, {{"subscription-userinfo", "upload=1"},
                                                    {"subscription-userinfo", "total=2"},
                                                    {"profile-title", "  Plain title  "},
                                                    {"x-devices-limit", "3"},
                                                    {"x-devices-limit", "4"}})
                                      << 3 << OptText("Plain title") << QList<qint64>{0, 0, 0, 0} << OptInt()
                                      << OptInt();
    // Figures beyond the 64-bit range are no figures: skipped, as if not sent.
    QTest::newRow("absurd figures are skipped")
        << ok(three,
              {{"subscription-userinfo", "upload=99999999999999999999;download=1e400;total=-1e999;expire=1e300"}})
        << 3 << OptText() << QList<qint64>{0, 0, 0, 0} << OptInt() << OptInt();
    // This number still fits in 64 bits, whose signed limit is about 9.22e18, so it is not skipped
    // but limited. The expected 253402300799 is 9999-12-31 23:59:59 UTC.
    QTest::newRow("far expiry is the last day of 9999")
        << ok(three, {{"subscription-userinfo", "expire=9000000000000000000"}}) << 3 << OptText()
        << QList<qint64>{0, 0, 0, 253402300799} << OptInt() << OptInt();
    // The line breaks become NUL bytes, and one more ends the body, so NUL has to separate links
    // just as a line break does.
    QTest::newRow("links separated by NUL")
        << ok(three.trimmed().replace('\n', QByteArray(1, '\0')) + QByteArray(1, '\0')) << 3 << OptText()
        << QList<qint64>{0, 0, 0, 0} << OptInt() << OptInt();
    QTest::newRow("invalid utf-8 around the links") << ok("\xff\xfe garbage \xc3\x28\n" + three + "\xed\xa0\x80") << 3
                                                    << OptText() << QList<qint64>{0, 0, 0, 0} << OptInt() << OptInt();
    // The location has no host and is resolved against the first URL. success() serves three links
    // there.
    QTest::newRow("redirect is followed") << status(302, {{"Location", "/sub/" + secret.toUtf8() + "/moved"}}) << 3
                                          << OptText() << QList<qint64>{0, 0, 0, 0} << OptInt() << OptInt();
}

void TestSubscriptionFetch::success()
{
    QFETCH(Response, response);
    QFETCH(int, count);
    QFETCH(OptText, title);
    QFETCH(QList<qint64>, usage);
    QFETCH(OptInt, devicesUsed);
    QFETCH(OptInt, devicesLimit);

    LocalHttpServer server;
    server.route("/sub/" + secret.toUtf8(), response);
    server.route("/sub/" + secret.toUtf8() + "/moved", ok(sample::body(3).toUtf8()));

    // The spaces and the line break around the URL make each row also check that a pasted address
    // is trimmed.
    const Outcome outcome =
        outcomeOf(SubscriptionService::fetch("  " + server.url("/sub/" + secret) + "\n", QStringLiteral("sub-9")));
    // Leaves the test when there is no result, which the dereference below depends on.
    QVERIFY2(outcome.result, qPrintable(outcome.error));
    const SubscriptionFetchResult &r = *outcome.result;
    // Compared before the loop, so that the indexes below stay within the list.
    QCOMPARE(r.configs.size(), count);
    for (int i = 0; i < count; ++i) {
        // Links have to keep the order of the body, and each has to carry the id that was passed
        // to fetch().
        QCOMPARE(r.configs[i].link, sample::link(i));
        QCOMPARE(r.configs[i].subscriptionId, OptText("sub-9"));
    }
    QCOMPARE(r.title, title);
    // A missing expiry is mapped to 0, as the table writes it. The outer parentheses keep the
    // commas inside the braces from splitting the macro's arguments.
    QCOMPARE((QList<qint64>{r.upload, r.download, r.total, r.expire ? r.expire->toSecsSinceEpoch() : 0}), usage);
    QCOMPARE(r.devicesUsed, devicesUsed);
    QCOMPARE(r.devicesLimit, devicesLimit);
}

void TestSubscriptionFetch::failure_data()
{
    QTest::addColumn<Response>("response");
    QTest::addColumn<QString>("error");

    const QByteArray links = sample::body(3).toUtf8();
    // The body holds good links, so this row also shows that the status is judged before the
    // content.
    QTest::newRow("404") << status(404, {}, links) << "HTTP 404";
    QTest::newRow("500") << status(500) << "HTTP 500";
    QTest::newRow("302 without a location") << status(302) << "HTTP 302";
    QTest::newRow("300") << status(300, {}, links) << "HTTP 300";
    // 204 is a success status, so the download goes through and it is the empty list that fails.
    QTest::newRow("204 empty") << status(204) << "No supported servers found in this subscription";
    QTest::newRow("no links") << ok("<html>Welcome</html>") << "No supported servers found in this subscription";
    // Both lines start like share links but cannot be read as such, so the scheme alone is not
    // enough to count as a server.
    QTest::newRow("only broken links") << ok("vless://u@[x\nvmess://!!")
                                       << "No supported servers found in this subscription";
    QTest::newRow("base64 without links")
        << ok(QByteArray("hello world").toBase64()) << "No supported servers found in this subscription";
    // The address redirects to itself, so only the limit on the number of redirects ends the
    // download.
    QTest::newRow("redirect loop") << status(302, {{"Location", "/sub/" + secret.toUtf8()}})
                                   << "The subscription server redirected too many times";
    // A body the client cannot decode is named as such, never as a bare network error number.
    const QByteArray gzipped = compressed(sample::body(3).toUtf8());
    QTest::newRow("gzip that is not gzip")
        << encoded("vless://not compressed at all", "gzip") << "The subscription server sent a damaged compressed list";
    // The gzip header is intact and the data simply stops, so the damage shows only when the end
    // of the stream is missing.
    QTest::newRow("gzip cut short") << encoded(gzipped.left(gzipped.size() / 2), "gzip")
                                    << "The subscription server sent a damaged compressed list";
    // Here a complete stream is followed by bytes that do not start another one, unlike in the row
    // with two gzip members.
    QTest::newRow("gzip with something after it")
        << encoded(gzipped + "trailing", "deflate") << "The subscription server sent a damaged compressed list";
    QTest::newRow("a coding the client never asked for")
        << encoded(gzipped, "br")
        << "The subscription server sent the list in a compression the client does not support";
    // gzip is supported on its own, but a list of codings is refused as a whole.
    QTest::newRow("two codings")
        << encoded(gzipped, "gzip, gzip")
        << "The subscription server sent the list in a compression the client does not support";
    Response hangUp;
    hangUp.hangUp = true;
    QTest::newRow("closed without an answer") << hangUp << "The subscription server closed the connection unexpectedly";
}

void TestSubscriptionFetch::failure()
{
    QFETCH(Response, response);
    QFETCH(QString, error);

    LocalHttpServer server;
    server.route("/sub/" + secret.toUtf8(), response);
    const QString failure = failureOf(SubscriptionService::fetch(server.url("/sub/" + secret), "s"));
    // The whole text is compared, so an error that quoted the URL, and with it the secret, would
    // fail the row.
    QCOMPARE(failure, error);
}

void TestSubscriptionFetch::sendsOnlyTheUserAgent()
{
    LocalHttpServer server;
    // The route is only the path; the query reaches the server as part of the request target.
    server.route("/s", ok(sample::body(1).toUtf8()));
    // A space pasted into the URL is encoded, not refused.
    QCOMPARE(failureOf(SubscriptionService::fetch(server.url("/s?token=" + secret + " x"), "s")), QString());

    // One download has to make exactly one request, with no probe before it and no repeat after
    // it.
    QCOMPARE(server.requests().size(), 1);
    const LocalHttpServer::Request &request = server.requests().first();
    QCOMPARE(request.method, "GET");
    QCOMPARE(request.target, "/s?token=" + secret.toUtf8() + "%20x");
    // All values of the header are compared, so a second User-Agent would fail as well.
    QCOMPARE(request.values("User-Agent"), QList<QByteArray>{"v2rayNG/1.9.30 ORVIKVPN/1.0"});
    // Besides the User-Agent only what any HTTP client sends on its own.
    const QSet<QByteArray> clientDefaults{"host", "connection", "accept-encoding", "accept-language", "user-agent"};
    for (const auto &[name, value] : request.headers)
        QVERIFY2(clientDefaults.contains(name.toLower()), name.constData());
}

void TestSubscriptionFetch::slowServerHitsTheWholeExchangeLimit()
{
    // The server keeps sending, so an idle timeout would never fire; the limit covers the whole
    // exchange. A silent server and one that answers too late fail the same way.
    Response trickle = ok({});
    trickle.trickle = true;
    Response late = ok(sample::body(1).toUtf8());
    // Far longer than the limit of 400 ms used below, so a download that waited for the answer
    // would also fail the check on the elapsed time.
    late.delay = 5s;
    LocalHttpServer server;
    server.route("/trickle", trickle);
    server.route("/late", late);

    for (const char *path : {"/trickle", "/late"}) {
        QElapsedTimer clock;
        clock.start();
        // The inner parentheses are needed: without them `path + "?"` would try to add two char
        // pointers.
        const QString failure = failureOf(
            SubscriptionService::fetch(server.url(path + ("?" + secret)), "s", SubscriptionFetchLimits{400ms}));
        QCOMPARE(failure, "The subscription server did not answer within 0.4 seconds");
        QVERIFY2(clock.elapsed() < 4000, path); // far from the 5 s answer: the limit stopped it
    }
    // The default is only compared, because waiting for it would hold up the test by 25 seconds.
    QCOMPARE(SubscriptionFetchLimits{}.time, 25s);
}

void TestSubscriptionFetch::largeBodies()
{
    // 10 MB of links is parsed without trouble (only the first 300 are converted); a body over the
    // size limit fails instead of filling memory.
    QByteArray big;
    const QByteArray links = sample::body(2000).toUtf8();
    // Whole copies of the 2000 links are added until the size is reached, so the body never ends
    // in the middle of a link.
    while (big.size() < 10'000'000)
        big += links;
    LocalHttpServer server;
    server.route("/big", ok(big));
    const Outcome outcome = outcomeOf(SubscriptionService::fetch(server.url("/big"), "s"));
    QVERIFY2(outcome.result, qPrintable(outcome.error));
    QCOMPARE(outcome.result->configs.size(), 300);

    SubscriptionFetchLimits limits;
    // The same body is now about ten times over the limit, so only the lowered limit can make the
    // second download fail.
    limits.bodyBytes = 1'000'000;
    QCOMPARE(failureOf(SubscriptionService::fetch(server.url("/big"), "s", limits)),
             "Too large to import: the limit is 16 MiB");
}

void TestSubscriptionFetch::compressedBodyStopsAtTheCap_data()
{
    QTest::addColumn<QByteArray>("block");
    // Links repeated: about a thousand times smaller on the wire than decoded.
    QByteArray links;
    while (links.size() < 1024 * 1024)
        links += sample::body(1).toUtf8() + '\n';
    QTest::newRow("expands a thousand times") << links;
    // Random hex: only about half the size on the wire, below any ratio check of a decoder.
    QByteArray hex;
    // The fixed seed gives the same block on every run, so a failure can be repeated.
    QRandomGenerator random(7);
    while (hex.size() < 1024 * 1024)
        hex += QByteArray::number(random.generate64(), 16) + '\n';
    QTest::newRow("expands little") << hex;
}

// A server that sends a compressed body without end: the download stops at the cap on the
// decoded size long before the server could send 64 MiB, so memory stays near the cap.
void TestSubscriptionFetch::compressedBodyStopsAtTheCap()
{
    QFETCH(QByteArray, block);
    // The body stays empty here; the stream function set below supplies the content piece by
    // piece.
    Response bomb = encoded({}, "gzip");
    bomb.stream = endlessGzip(block);
    LocalHttpServer server;
    server.route("/bomb", bomb);

    SubscriptionFetchLimits limits;
    // A block is at least 1 MiB decoded, so the fifth one passes this cap at the latest. It is
    // kept low to make the test quick.
    limits.bodyBytes = 4 * 1024 * 1024;
    QCOMPARE(failureOf(SubscriptionService::fetch(server.url("/bomb"), "s", limits)),
             "Too large to import: the limit is 16 MiB");
    // Shows that the body was really being sent, and that the download did not fail before it
    // began.
    QVERIFY(server.streamedBytes() > 0);
    // This counts bytes on the wire. For the hex block 4 MiB decoded are only some 2 MiB sent, so
    // the bound leaves ample room for data still buffered on the way.
    QVERIFY2(server.streamedBytes() < 64 * 1024 * 1024, qPrintable(QString::number(server.streamedBytes())));
}

void TestSubscriptionFetch::refusedConnection()
{
    // The test relies on nothing listening on this port when the download tries to connect.
    const quint16 port = freePort();
    const QString url = QStringLiteral("http://127.0.0.1:%1/sub/%2").arg(port).arg(secret);
    QCOMPARE(failureOf(SubscriptionService::fetch(url, "s")), "The subscription server refused the connection");
}

void TestSubscriptionFetch::certificatesAreVerified()
{
    // Without a certificate the test is skipped and not failed, since a missing tool says nothing
    // about the client.
    const auto identity = LocalHttpServer::selfSignedIdentity();
    if (!identity)
        QSKIP("the openssl tool is needed to make a test certificate");
    LocalHttpServer server(*identity);
    server.route("/s", ok(sample::body(2).toUtf8()));
    // Used for both downloads, so that trust is the only thing that differs between them.
    const QString url = server.url("/s?token=" + secret);

    // A certificate nobody vouches for stops the download.
    QCOMPARE(failureOf(SubscriptionService::fetch(url, "s")),
             "Could not establish a secure connection to the subscription server (its certificate could not be "
             "verified)");

    // Once the certificate is trusted the same server answers: nothing but trust was missing.
    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = saved;
    trusting.addCaCertificate(identity->certificate);
    // The default configuration holds for the whole process, and fetch() offers no parameter for
    // it, so it is replaced just for this one download.
    QSslConfiguration::setDefaultConfiguration(trusting);
    const Outcome outcome = outcomeOf(SubscriptionService::fetch(url, "s"));
    // Restored before the checks: a failing QVERIFY2 leaves the test at once, and the certificate
    // would stay trusted for the tests that follow.
    QSslConfiguration::setDefaultConfiguration(saved);
    QVERIFY2(outcome.result, qPrintable(outcome.error));
    QCOMPARE(outcome.result->configs.size(), 2);
}

void TestSubscriptionFetch::invalidUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("empty") << "";
    QTest::newRow("words") << "my " + secret;
    // With three slashes the host is empty and the secret is only the path.
    QTest::newRow("no host") << "https:///" + secret;
    QTest::newRow("other scheme") << "ftp://127.0.0.1/" + secret;
    // Someone may paste the link of a single server instead of a subscription URL. It has a host
    // and a port, so only its scheme rules it out.
    QTest::newRow("share link") << "vless://" + secret + "@1.2.3.4:443";
    // Ports end at 65535.
    QTest::newRow("bad port") << "http://127.0.0.1:99999/" + secret;
    // A space in the host is refused, while one in the query is encoded, as
    // sendsOnlyTheUserAgent() checks.
    QTest::newRow("bad host") << "http://exa mple/" + secret;
}

// No server is started, since these addresses have to be refused for their form. One fixed text is
// expected for all rows, so the rejected input cannot appear in it.
void TestSubscriptionFetch::invalidUrl()
{
    QFETCH(QString, url);
    const QString failure = failureOf(SubscriptionService::fetch(url, "s"));
    QCOMPARE(failure, "The subscription URL is not a valid http or https address");
}

// Provides the QCoreApplication that Qt's network classes need, without asking for a display.
QTEST_GUILESS_MAIN(TestSubscriptionFetch)
#include "tst_subscription_fetch.moc"
