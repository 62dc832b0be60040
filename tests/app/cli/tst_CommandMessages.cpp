// The lines between the command and the window: what goes in comes out, anything
// else is refused, and names pick the row they should.

#include "app/cli/CommandMessages.h"
#include "app/cli/ServerMatch.h"

#include <QtTest>

// QFETCH takes each cell back by its type from an untyped test table, so CommandKind has to be
// known to Qt's meta-type system.
Q_DECLARE_METATYPE(CommandKind)

class TestCommandMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest finds these slots by name: one ending in _data fills a table, and the slot without
    // that ending runs once for each row. Rename both together, or the QFETCH calls find no
    // columns.
    void requestRoundTrip_data();
    void requestRoundTrip();
    void malformedRequests_data();
    void malformedRequests();
    void repeatedNames_data();
    void repeatedNames();
    void responseRoundTrip();
    void printQueueLinks_data();
    void printQueueLinks();
    void malformedResponses_data();
    void malformedResponses();
    void matching_data();
    void matching();
};

// Five kinds are covered here; Link and Unlink carry a queue and have their own table in
// printQueueLinks_data().
void TestCommandMessages::requestRoundTrip_data()
{
    QTest::addColumn<CommandKind>("kind");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("wait");
    QTest::addColumn<int>("timeout");
    QTest::newRow("list") << CommandKind::List << "" << -1 << false << 30;
    // The target has non-ASCII letters, a space and quotes, which JSON must escape. Its 0 seconds
    // is a value of its own and must not come back as the -1 of the other rows.
    QTest::newRow("connect") << CommandKind::Connect << "打印机 \"1\"" << 0 << true << 3600;
    QTest::newRow("disconnect") << CommandKind::Disconnect << "10.0.0.2" << -1 << true << 1;
    QTest::newRow("disconnect all") << CommandKind::DisconnectAll << "" << -1 << false << 30;
    QTest::newRow("show, from a second start") << CommandKind::Show << "" << -1 << false << 30;
}

// Fills a request from the row, encodes it, decodes the bytes and compares field by field. The
// queue stays at its default and is not compared here.
void TestCommandMessages::requestRoundTrip()
{
    CommandRequest request;
    QFETCH(CommandKind, kind);
    request.kind = kind;
    QFETCH(QString, target);
    request.target = target;
    QFETCH(int, seconds);
    request.seconds = seconds;
    QFETCH(bool, wait);
    request.wait = wait;
    QFETCH(int, timeout);
    request.timeoutSeconds = timeout;
    const QByteArray line = EncodeRequest(request);
    // The newline ends the message, so it may appear only there: a reader that takes one line at a
    // time would otherwise get half a request.
    QVERIFY(line.endsWith('\n'));
    QCOMPARE(line.count('\n'), 1);
    const std::optional<CommandRequest> decoded = DecodeRequest(line);
    // QVERIFY leaves the function on failure, so the optional is dereferenced below only when it
    // holds a request.
    QVERIFY(decoded);
    QCOMPARE(decoded->kind, kind);
    QCOMPARE(decoded->target, target);
    QCOMPARE(decoded->seconds, seconds);
    QCOMPARE(decoded->wait, wait);
    QCOMPARE(decoded->timeoutSeconds, timeout);
}

// Each row is refused for its own reason. Most are well-formed JSON, so parsing alone is not
// enough to turn them down.
void TestCommandMessages::malformedRequests_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("not JSON") << QByteArray("list\n");
    QTest::newRow("array") << QByteArray("[\"list\"]\n");
    QTest::newRow("unknown command") << QByteArray("{\"command\":\"force\"}\n");
    QTest::newRow("connect without target") << QByteArray("{\"command\":\"connect\"}\n");
    // A target that the command has no use for is refused, not silently dropped.
    QTest::newRow("list with target") << QByteArray("{\"command\":\"list\",\"target\":\"a\"}\n");
    // The row shows only that 6001 lies above the accepted range, not where that range ends.
    QTest::newRow("seconds too many") << QByteArray("{\"command\":\"connect\",\"target\":\"a\",\"seconds\":6001}\n");
    // JSON numbers may have fractions while the field is an int; 1.5 must be refused rather than
    // cut to 1.
    QTest::newRow("seconds fraction") << QByteArray("{\"command\":\"connect\",\"target\":\"a\",\"seconds\":1.5}\n");
    QTest::newRow("seconds text") << QByteArray("{\"command\":\"connect\",\"target\":\"a\",\"seconds\":\"5\"}\n");
    // Zero is just outside the range: the "disconnect" row of requestRoundTrip_data() has a
    // timeout of 1 accepted.
    QTest::newRow("timeout zero") << QByteArray("{\"command\":\"list\",\"timeout\":0}\n");
    // These three rows fix the shape of the link commands: link needs both target and queue, and
    // unlink must not name a queue.
    QTest::newRow("link without queue") << QByteArray("{\"command\":\"link\",\"target\":\"a\"}\n");
    QTest::newRow("link without target") << QByteArray("{\"command\":\"link\",\"queue\":\"q\"}\n");
    QTest::newRow("unlink with queue") << QByteArray("{\"command\":\"unlink\",\"target\":\"a\",\"queue\":\"q\"}\n");
}

// An empty optional is how DecodeRequest() refuses a line; no reason comes with it.
void TestCommandMessages::malformedRequests()
{
    QFETCH(QByteArray, line);
    QVERIFY(!DecodeRequest(line));
}

// A QJsonObject holds one value for each name, so a repeat can no longer be seen in a parsed
// object. These rows demand that it is noticed all the same, at whatever depth it stands.
void TestCommandMessages::repeatedNames_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("command twice") << QByteArray(R"({"command":"list","command":"disconnect-all"})") << false;
    QTest::newRow("command twice, once escaped") << QByteArray(R"({"command":"list","comm\u0061nd":"disconnect-all"})") << false;
    QTest::newRow("target twice") << QByteArray(R"({"command":"connect","target":"a","target":"b"})") << false;
    QTest::newRow("wait twice") << QByteArray(R"({"command":"list","wait":false,"wait":true})") << false;
    // The unknown name "x" is not what gets this row refused: the row "one name in two objects"
    // has it too and is accepted. The second "a" is.
    QTest::newRow("twice in a nested object") << QByteArray(R"({"command":"list","x":{"a":1,"a":2}})") << false;
    QTest::newRow("twice in an object in an array") << QByteArray(R"({"command":"list","x":[1,{"a":1,"a":[]}]})") << false;
    // Names must be unique within one object only, so "a" under "x" and "a" under "y" do not
    // clash.
    QTest::newRow("one name in two objects") << QByteArray(R"({"command":"list","x":{"a":1},"y":{"a":2}})") << true;
    // The target's text is "command": with its quotes and colon. A plain search for that text
    // would count a second command; a check that knows strings from names does not.
    QTest::newRow("a value that reads like a name") << QByteArray(R"({"command":"connect","target":"\"command\":"})") << true;
    // JSON names are case-sensitive, so "Command" is another, unknown name and does not make the
    // line invalid.
    QTest::newRow("names differing in case") << QByteArray(R"({"command":"list","Command":"connect"})") << true;
    QTest::newRow("one of each") << QByteArray(R"({"command":"connect","target":"a","seconds":5,"wait":true,"timeout":9})") << true;
}

// The rows leave out the closing newline, which is added here. Only acceptance is compared, not
// which values were read.
void TestCommandMessages::repeatedNames()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, accepted);
    QCOMPARE(bool(DecodeRequest(line + '\n')), accepted);
}

// A link goes to the window with its queue; the servers come back with theirs.
void TestCommandMessages::printQueueLinks_data()
{
    // The missing flag belongs to the answer alone; the request has no such field, so the second
    // row sends an ordinary link.
    QTest::addColumn<CommandKind>("kind");
    QTest::addColumn<QString>("queue");
    QTest::addColumn<bool>("missing");
    QTest::newRow("link") << CommandKind::Link << QStringLiteral("Front Desk") << false;
    QTest::newRow("link to a missing queue") << CommandKind::Link << QStringLiteral("Gone") << true;
    // An empty queue stands for no link. The request must still decode, although an unlink that
    // names queue "q" is refused in malformedRequests_data().
    QTest::newRow("unlink") << CommandKind::Unlink << QString() << false;
}

// Checks both directions with one row: first the request with its queue, then a response whose
// single server reports the same queue and whether it is missing.
void TestCommandMessages::printQueueLinks()
{
    QFETCH(CommandKind, kind);
    QFETCH(QString, queue);
    QFETCH(bool, missing);
    CommandRequest request;
    request.kind = kind;
    request.target = QStringLiteral("PS-1");
    request.queue = queue;
    const std::optional<CommandRequest> decoded = DecodeRequest(EncodeRequest(request));
    QVERIFY(decoded);
    QCOMPARE(decoded->kind, kind);
    QCOMPARE(decoded->target, request.target);
    QCOMPARE(decoded->queue, queue);

    CommandResponse response;
    ServerView server;
    server.address = QStringLiteral("10.0.0.2");
    server.state = Free;
    server.printQueue = queue;
    server.printQueueMissing = missing;
    response.servers = {server};
    const std::optional<CommandResponse> answer = DecodeResponse(EncodeResponse(response));
    QVERIFY(answer);
    // value(0) gives a default ServerView if the list came back empty, so in the link rows a lost
    // server shows as a wrong queue, not as a read past the end.
    QCOMPARE(answer->servers.value(0).printQueue, queue);
    QCOMPARE(answer->servers.value(0).printQueueMissing, missing);
    // Looks at the JSON itself, because the decoded view gives an empty queue whether the line
    // held null or an empty text.
    const QJsonValue json = ResponseToJson(response).value(QStringLiteral("servers")).toArray()[0].toObject().value(
        QStringLiteral("printQueue"));
    // isNull() is false for a name that is absent, so without a queue "printQueue" must still be
    // there, with null as its value.
    QCOMPARE(json.isNull(), queue.isEmpty());
}

// Sends seven servers that differ in state, holder, time and awaiting through one line and back.
// Several are copies of the one before with a few fields changed, so changing an early one also
// changes those after it.
void TestCommandMessages::responseRoundTrip()
{
    CommandResponse response;
    response.exitCode = ExitRefused;
    response.error = QStringLiteral("held-by-other");
    response.details = QStringList{QStringLiteral("PS-1 (10.0.0.2)"), QStringLiteral("PC-7"), QStringLiteral("10.0.0.9")};
    ServerView held;
    held.name = QStringLiteral("PS-1");
    held.address = QStringLiteral("10.0.0.2");
    held.state = OccupiedByOther;
    held.holderName = QStringLiteral("PC-7");
    held.holderAddress = QStringLiteral("10.0.0.9");
    // Zero seconds left is a real value and must stay apart from the -1 used for the unlimited row
    // below.
    held.secondsLeft = 0;
    // Copies the holder of the row above as well, so this row also shows that a holder survives on
    // a server held by this side.
    ServerView here = held;
    here.address = QStringLiteral("10.0.0.3");
    here.state = OccupiedBySelf;
    here.unlimited = true;
    here.attached = true;
    here.secondsLeft = -1;
    // Starts from a fresh view, not a copy, so that no holder is set; the null check on the holder
    // at the end depends on it.
    ServerView free;
    free.name = QStringLiteral("新");
    free.address = QStringLiteral("10.0.0.4");
    free.state = Free;
    free.awaiting = ServerView::Awaiting::Request;
    ServerView released = free;
    released.address = QStringLiteral("10.0.0.5");
    released.state = Offline;
    released.awaiting = ServerView::Awaiting::Release;
    ServerView added = released;
    added.address = QStringLiteral("10.0.0.6");
    added.awaiting = ServerView::Awaiting::FirstAnswer;
    ServerView locked = added;
    locked.address = QStringLiteral("10.0.0.7");
    locked.state = LoginFailed;
    locked.awaiting = ServerView::Awaiting::KeyringUnlock;
    ServerView storeSilent = locked;
    storeSilent.address = QStringLiteral("10.0.0.8");
    storeSilent.awaiting = ServerView::Awaiting::Password;
    response.servers = {held, here, free, released, added, locked, storeSilent};

    const std::optional<CommandResponse> decoded = DecodeResponse(EncodeResponse(response));
    QVERIFY(decoded);
    QCOMPARE(decoded->exitCode, response.exitCode);
    QCOMPARE(decoded->error, response.error);
    QCOMPARE(decoded->details, response.details);
    // The sizes must agree before the loop: a mismatch ends the test here, so decoded->servers[i]
    // stays in range. The loop also requires the order to be kept.
    QCOMPARE(decoded->servers.size(), response.servers.size());
    for (int i = 0; i < response.servers.size(); ++i) {
        const ServerView &a = response.servers[i];
        const ServerView &b = decoded->servers[i];
        QCOMPARE(b.name, a.name);
        QCOMPARE(b.address, a.address);
        QCOMPARE(b.state, a.state);
        QCOMPARE(b.holderName, a.holderName);
        QCOMPARE(b.holderAddress, a.holderAddress);
        QCOMPARE(b.secondsLeft, a.secondsLeft);
        QCOMPARE(b.unlimited, a.unlimited);
        QCOMPARE(b.awaiting, a.awaiting);
        QCOMPARE(b.attached, a.attached);
    }
    // Scripts read the state as a word and find no holder on a free row.
    const QJsonObject json = ResponseToJson(response);
    // The round trip would pass with any words the two sides agree on. These checks pin the words
    // that scripts see, so a renamed state fails here.
    const QJsonArray servers = json.value(QStringLiteral("servers")).toArray();
    QCOMPARE(servers[0].toObject().value(QStringLiteral("state")).toString(), QStringLiteral("held-by-other"));
    QCOMPARE(servers[1].toObject().value(QStringLiteral("state")).toString(), QStringLiteral("connected-here"));
    QVERIFY(servers[2].toObject().value(QStringLiteral("holder")).isNull());
    // Row 1 has secondsLeft -1, which is written as null; the loop above has shown that it is read
    // back as -1.
    QVERIFY(servers[1].toObject().value(QStringLiteral("secondsLeft")).isNull());
}

// Each row breaks one rule of an answer: there must be an object, a known exit code, and for each
// server an address and a known state.
void TestCommandMessages::malformedResponses_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("empty") << QByteArray("\n");
    QTest::newRow("no exit code") << QByteArray("{\"servers\":[]}\n");
    // The exit code must be one the program knows, so a number alone is not enough.
    QTest::newRow("exit code unknown") << QByteArray("{\"exit\":7}\n");
    QTest::newRow("unknown state")
        << QByteArray("{\"exit\":0,\"servers\":[{\"address\":\"10.0.0.2\",\"state\":\"sleeping\"}]}\n");
    QTest::newRow("server without address") << QByteArray("{\"exit\":0,\"servers\":[{\"state\":\"free\"}]}\n");
}

void TestCommandMessages::malformedResponses()
{
    QFETCH(QByteArray, line);
    QVERIFY(!DecodeResponse(line));
}

// Index -1 means that no single row was picked; the candidates then say what could have been
// meant, and they stay empty on a match.
void TestCommandMessages::matching_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("ambiguous");
    QTest::addColumn<QStringList>("candidates");

    // The labels in the order of the rows in matching(). A server is shown as name and address,
    // but the third has its address for a name and is shown once.
    const QStringList all{QStringLiteral("Office (10.0.0.2)"), QStringLiteral("Office (10.0.0.3)"),
                          QStringLiteral("10.0.0.4"), QStringLiteral("10.0.0.2 (10.0.0.5)")};
    QTest::newRow("unique name") << "10.0.0.4" << 2 << false << QStringList();
    QTest::newRow("address of a row with a shared name") << "10.0.0.3" << 1 << false << QStringList();
    QTest::newRow("address wins over a name that equals it") << "10.0.0.2" << 0 << false << QStringList();
    // Both Office rows match by name, so neither is picked and only those two are offered.
    QTest::newRow("shared name") << QStringLiteral("Office") << -1 << true
                                 << QStringList{QStringLiteral("Office (10.0.0.2)"),
                                                QStringLiteral("Office (10.0.0.3)")};
    // Matching is exact: a different case, or the mere start of a name in the next row, finds
    // nothing. All servers are then offered, and the result does not count as ambiguous.
    QTest::newRow("unknown") << "office" << -1 << false << all;
    QTest::newRow("part of a name") << "Off" << -1 << false << all;
}

void TestCommandMessages::matching()
{
    // The order here sets the indexes and the order of candidates that matching_data() expects.
    QList<ServerView> servers;
    for (const auto &[name, address] : QList<QPair<QString, QString>>{{QStringLiteral("Office"), QStringLiteral("10.0.0.2")},
                                                                      {QStringLiteral("Office"), QStringLiteral("10.0.0.3")},
                                                                      {QStringLiteral("10.0.0.4"), QStringLiteral("10.0.0.4")},
                                                                      {QStringLiteral("10.0.0.2"), QStringLiteral("10.0.0.5")}}) {
        ServerView server;
        server.name = name;
        server.address = address;
        servers << server;
    }
    QFETCH(QString, name);
    const ServerMatch match = MatchServer(servers, name);
    // QTEST compares with the named column of the current row, so these columns need no QFETCH.
    QTEST(match.index, "index");
    QTEST(match.ambiguous, "ambiguous");
    QTEST(match.candidates, "candidates");
}

// Runs the slots under a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestCommandMessages)
#include "tst_CommandMessages.moc"
