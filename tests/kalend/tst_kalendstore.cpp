// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// kalendd's store under faults: a full file system, a read-only one, a
// file-size limit, and the daemon killed in the middle of changes from
// several clients. Every change that was confirmed must be there after a
// restart; a change that cannot be kept must be refused, never confirmed.

#include "fakeclock.h"
#include "kalendevent.h"
#include "kalendtestpatterns.h"
#include "testbus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <memory>

using Dravo::Kalend::Event;

namespace {

bool g_privateMounts = false;

const QString daemonService = QStringLiteral("org.dravo.kalend");
const QString daemonPath = QStringLiteral("/org/dravo/kalend");
const QString notSavedError = QStringLiteral("org.dravo.kalend.Error.StateNotSaved");

// A clock alarm with a long note, so that a few fill a small disk.
QVariant alarm(const QString &title)
{
    Event e;
    e.setAttribute(QStringLiteral("APPLICATION"), QStringLiteral("clock"));
    e.setAttribute(QStringLiteral("TITLE"), title);
    e.setAttribute(QStringLiteral("notes"), QString(1500, QLatin1Char('n')));
    addDailyPattern(e, 7, 30, {1, 2, 3, 4, 5});
    e.setAlarmFlag();
    return e.dbus_output("test");
}

// kalendd with an optional file-size limit of its own.
class Daemon : public QProcess
{
public:
    // logged: stderr is kept for the test rather than passed on.
    explicit Daemon(const QStringList &args, qint64 fileSizeLimit = 0, bool logged = false)
        : m_limit(fileSizeLimit)
    {
        // The daemon shares the test's fixed wall clock.
        setProcessEnvironment(TestBus::childEnvironment(true));
        setProcessChannelMode(logged ? QProcess::ForwardedOutputChannel : QProcess::ForwardedChannels);
        start(TestKalendd::binary(), args);
        // Running from here on: the state is otherwise only updated once the
        // event loop sees the start, which a quick service can come before.
        waitForStarted();
    }
    ~Daemon() override
    {
        if (state() != NotRunning)
            killNow();
    }
    bool waitForService()
    {
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired() && state() != NotRunning) {
            if (bus->isServiceRegistered(daemonService))
                return true;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(10);
        }
        return false;
    }
    // Killed, and gone from the bus, so that the next daemon can take the name.
    void killNow()
    {
        kill();
        waitForFinished(30000);
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired() && bus->isServiceRegistered(daemonService))
            QThread::msleep(10);
    }

protected:
    void setupChildProcess() override
    {
        if (m_limit > 0) {
            struct rlimit limit;
            limit.rlim_cur = limit.rlim_max = rlim_t(m_limit);
            setrlimit(RLIMIT_FSIZE, &limit);
        }
    }

private:
    qint64 m_limit;
};

QDBusMessage call(const QString &method, const QVariantList &args)
{
    QDBusMessage message = QDBusMessage::createMethodCall(daemonService, daemonPath, daemonService, method);
    message.setArguments(args);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, 60000);
}

QList<uint> cookies()
{
    QList<uint> result;
    const QDBusMessage reply = call(QStringLiteral("query"), {QVariantMap()});
    for (const QVariant &v : qdbus_cast<QVariantList>(reply.arguments().value(0)))
        result.append(v.toUInt());
    return result;
}

QString attributeOf(uint cookie, const QString &name)
{
    const QDBusMessage reply = call(QStringLiteral("query_attributes"), {cookie});
    return qdbus_cast<QVariantMap>(reply.arguments().value(0)).value(name).toString();
}

QString titleOf(uint cookie)
{
    return attributeOf(cookie, QStringLiteral("TITLE"));
}

// A small file system of its own, in the test's private mount namespace.
class SmallDisk
{
public:
    bool mount(const char *options)
    {
        return m_dir.isValid()
            && ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options) == 0;
    }
    bool remount(unsigned long flags, const char *options)
    {
        return ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_REMOUNT | flags, options)
            == 0;
    }
    ~SmallDisk() { umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH); }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

} // namespace

class TestKalendStore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void refusedWhenItCannotBeKept_data();
    void refusedWhenItCannotBeKept();
    void killedDuringChanges_data();
    void killedDuringChanges();
    void ringingNotSavedIsSavedLater();
    void readOnlyStoreIsServed();
    void readOnlyDataFolder();

private:
    TestBus m_bus;
};

void TestKalendStore::initTestCase()
{
    REQUIRE_FAKE_CLOCK();
    QVERIFY(m_bus.start());
    QVERIFY(FakeClock::set(QDateTime(QDate(2026, 3, 4), QTime(8, 0))));
}

void TestKalendStore::refusedWhenItCannotBeKept_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");

    QTest::addRow("full file system") << "full" << "No space left on device";
    QTest::addRow("read-only file system") << "read-only" << "Read-only file system";
    QTest::addRow("file-size limit") << "limit" << "File too large";
}

// Changes are added until the store cannot take one more: that one is
// refused with the reason, the daemon keeps serving, and after a restart
// exactly the confirmed changes are there.
void TestKalendStore::refusedWhenItCannotBeKept()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);

    std::unique_ptr<SmallDisk> disk;
    QTemporaryDir plain;
    QString folder = plain.path();
    if (fault != QStringLiteral("limit")) {
        if (!g_privateMounts)
            QSKIP("needs root and a mount namespace of its own for a small file system");
        disk.reset(new SmallDisk);
        QVERIFY(disk->mount("size=256k,mode=0700"));
        folder = disk->path();
        if (fault == QStringLiteral("read-only"))
            QVERIFY(disk->remount(MS_RDONLY, "size=256k"));
    }
    const QString store = folder + QStringLiteral("/kalendd.db");
    const qint64 limit = fault == QStringLiteral("limit") ? 96 * 1024 : 0;

    QList<uint> confirmed;
    QDBusMessage refused;
    {
        Daemon daemon({QStringLiteral("--state"), store}, limit);
        QVERIFY(daemon.waitForService());
        for (int i = 0; i < 400; ++i) {
            const QDBusMessage reply = call(QStringLiteral("add_event"), {alarm(QStringLiteral("a%1").arg(i))});
            if (reply.type() == QDBusMessage::ErrorMessage) {
                refused = reply;
                break;
            }
            confirmed.append(reply.arguments().value(0).toUInt());
        }
        QCOMPARE(refused.errorName(), notSavedError);
        QVERIFY2(refused.errorMessage().contains(reason), qPrintable(refused.errorMessage()));
        QVERIFY2(refused.errorMessage().contains(store), qPrintable(refused.errorMessage()));

        // Still serving, with nothing of the refused change.
        QCOMPARE(daemon.state(), QProcess::Running);
        QCOMPARE(cookies(), confirmed);
        if (!confirmed.isEmpty())
            QCOMPARE(titleOf(confirmed.last()), QStringLiteral("a%1").arg(confirmed.size() - 1));

        if (fault == QStringLiteral("read-only")) {
            // Writable again: the next change is kept.
            QVERIFY(disk->remount(0, "size=256k"));
            const QDBusMessage reply = call(QStringLiteral("add_event"), {alarm(QStringLiteral("after"))});
            QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
            confirmed.append(reply.arguments().value(0).toUInt());
        }
        daemon.killNow();
    }

    Daemon again({QStringLiteral("--state"), store});
    QVERIFY(again.waitForService());
    QCOMPARE(cookies(), confirmed);
}

void TestKalendStore::killedDuringChanges_data()
{
    QTest::addColumn<int>("clients");
    QTest::addColumn<int>("rounds");

    QTest::addRow("two clients") << 2 << 3;
    QTest::addRow("five clients") << 5 << 3;
}

// Several clients change events at once, each waiting for its own reply
// before its next change; the daemon is killed after a random number of
// replies. After a restart every confirmed change is there, a change in
// flight is there or not, and nothing else is.
void TestKalendStore::killedDuringChanges()
{
    QFETCH(int, clients);
    QFETCH(int, rounds);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString store = dir.filePath(QStringLiteral("kalendd.db"));
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("seed %u", seed);
    QRandomGenerator random(seed);

    // What each client knows for sure: title -> cookie of its live events.
    QVector<QMap<QString, uint>> live(clients);
    for (int round = 0; round < rounds; ++round) {
        Daemon daemon({QStringLiteral("--state"), store});
        QVERIFY(daemon.waitForService());

        struct InFlight
        {
            bool active = false;
            QString subject;  // replaced or cancelled title
            QString newTitle; // added or replacing title
        };
        QVector<InFlight> flight(clients);
        QVector<int> serial(clients, 0);
        std::vector<std::unique_ptr<QDBusConnection>> connections;
        for (int c = 0; c < clients; ++c) {
            const QString name = QStringLiteral("client%1-%2").arg(c).arg(round);
            connections.emplace_back(new QDBusConnection(
                QDBusConnection::connectToBus(QDBusConnection::SessionBus, name)));
            QVERIFY(connections.back()->isConnected());
        }
        const int killAfter = 5 + int(random.bounded(40));
        int replies = 0;
        bool killed = false;

        std::function<void(int)> next = [&](int c) {
            if (killed)
                return;
            QMap<QString, uint> &mine = live[c];
            const QString title = QStringLiteral("c%1-%2-%3").arg(c).arg(round).arg(serial[c]++);
            const int kind = mine.size() < 3 ? 0 : int(random.bounded(3));
            QDBusMessage message;
            InFlight &f = flight[c];
            f = InFlight{true, QString(), QString()};
            if (kind == 0) {
                message = QDBusMessage::createMethodCall(daemonService, daemonPath, daemonService, QStringLiteral("add_event"));
                message.setArguments({alarm(title)});
                f.newTitle = title;
            } else {
                f.subject = mine.firstKey();
                if (kind == 1) {
                    message = QDBusMessage::createMethodCall(daemonService, daemonPath, daemonService, QStringLiteral("replace_event"));
                    message.setArguments({alarm(title), mine.first()});
                    f.newTitle = title;
                } else {
                    message = QDBusMessage::createMethodCall(daemonService, daemonPath, daemonService, QStringLiteral("cancel"));
                    message.setArguments({mine.first()});
                }
            }
            auto *watcher = new QDBusPendingCallWatcher(connections[c]->asyncCall(message, 60000));
            QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                             [&, c, kind](QDBusPendingCallWatcher *w) {
                                 w->deleteLater();
                                 if (killed || w->isError())
                                     return;
                                 InFlight &done = flight[c];
                                 const QDBusMessage reply = w->reply();
                                 if (!done.subject.isEmpty())
                                     live[c].remove(done.subject);
                                 if (kind != 2)
                                     live[c].insert(done.newTitle, reply.arguments().value(0).toUInt());
                                 done.active = false;
                                 if (++replies >= killAfter) {
                                     killed = true;
                                     daemon.kill();
                                     return;
                                 }
                                 next(c);
                             });
        };
        for (int c = 0; c < clients; ++c)
            next(c);
        QTRY_VERIFY_WITH_TIMEOUT(killed, 120000);
        daemon.killNow();
        QCOMPARE(daemon.exitStatus(), QProcess::CrashExit);
        connections.clear();
        for (int c = 0; c < clients; ++c)
            QDBusConnection::disconnectFromBus(QStringLiteral("client%1-%2").arg(c).arg(round));

        Daemon restarted({QStringLiteral("--state"), store});
        QVERIFY2(restarted.waitForService(), "the store must open after the kill (its message is above)");
        QMap<QString, uint> present;
        for (uint cookie : cookies())
            present.insert(titleOf(cookie), cookie);

        for (int c = 0; c < clients; ++c) {
            const InFlight &f = flight[c];
            for (auto it = live[c].cbegin(); it != live[c].cend(); ++it) {
                if (f.active && it.key() == f.subject)
                    continue;
                QVERIFY2(present.value(it.key()) == it.value(),
                         qPrintable(QStringLiteral("confirmed %1 (%2) is missing").arg(it.key()).arg(it.value())));
                present.remove(it.key());
            }
            // The change in flight: either outcome, whole.
            if (f.active) {
                const bool subjectKept = !f.subject.isEmpty() && present.contains(f.subject);
                const bool newKept = !f.newTitle.isEmpty() && present.contains(f.newTitle);
                if (!f.subject.isEmpty() && !f.newTitle.isEmpty())
                    QVERIFY2(subjectKept != newKept, "a replacement in flight must be whole or absent");
                if (subjectKept)
                    present.remove(f.subject);
                else
                    live[c].remove(f.subject);
                if (newKept)
                    live[c].insert(f.newTitle, present.take(f.newTitle));
            }
        }
        QVERIFY2(present.isEmpty(), qPrintable(QStringList(present.keys()).join(QStringLiteral(", "))));
        restarted.killNow();
    }
}

// A ring cannot be refused: when its new state cannot be saved, the daemon
// says so and saves it with the next change, so that a restart does not
// ring the event again.
void TestKalendStore::ringingNotSavedIsSavedLater()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString store = dir.filePath(QStringLiteral("kalendd.db"));
    const QString away = dir.filePath(QStringLiteral("away.db"));
    const QDateTime start(QDate(2026, 3, 4), QTime(8, 0));
    QVERIFY(FakeClock::set(start));

    uint once = 0;
    uint later = 0;
    {
        Daemon daemon({QStringLiteral("--state"), store}, 0, true);
        QVERIFY(daemon.waitForService());
        Event ticker;
        ticker.setAttribute(QStringLiteral("TITLE"), QStringLiteral("once"));
        ticker.setTicker(long(start.toSecsSinceEpoch() + 2));
        const QDBusMessage added = call(QStringLiteral("add_event"), {ticker.dbus_output("test")});
        QCOMPARE(added.type(), QDBusMessage::ReplyMessage);
        once = added.arguments().value(0).toUInt();

        // The store is moved away while the event rings.
        QVERIFY(QFile::rename(store, away));
        QVERIFY(FakeClock::set(start.addSecs(3)));
        QByteArray log;
        QTRY_VERIFY_WITH_TIMEOUT((log += daemon.readAllStandardError()).contains("cannot save the events that rang"),
                                 20000);
        QVERIFY2(log.contains(store.toUtf8()) && log.contains("has gone"), log.constData());
        QCOMPARE(attributeOf(once, QStringLiteral("STATE")), QStringLiteral("SERVED"));

        // Back in place: the next change saves the ring too.
        QVERIFY(QFile::rename(away, store));
        const QDBusMessage next = call(QStringLiteral("add_event"), {alarm(QStringLiteral("later"))});
        QCOMPARE(next.type(), QDBusMessage::ReplyMessage);
        later = next.arguments().value(0).toUInt();
        daemon.killNow();
    }

    // Before the ticker again: only the saved state can say it rang.
    QVERIFY(FakeClock::set(start));
    Daemon again({QStringLiteral("--state"), store});
    QVERIFY(again.waitForService());
    QCOMPARE(cookies(), (QList<uint>{once, later}));
    QCOMPARE(attributeOf(once, QStringLiteral("STATE")), QStringLiteral("SERVED"));
}

// A store on a file system that became read-only still starts the daemon:
// its alarms ring, changes are refused with the reason, and once the file
// system takes writes again changes are kept without a restart.
void TestKalendStore::readOnlyStoreIsServed()
{
    if (!g_privateMounts)
        QSKIP("needs root and a mount namespace of its own for a read-only file system");
    SmallDisk disk;
    QVERIFY(disk.mount("size=256k,mode=0700"));
    const QString store = disk.path() + QStringLiteral("/kalendd.db");
    const QDateTime start(QDate(2026, 3, 4), QTime(8, 0));
    QVERIFY(FakeClock::set(start));

    uint ticker = 0;
    uint daily = 0;
    {
        Daemon daemon({QStringLiteral("--state"), store});
        QVERIFY(daemon.waitForService());
        Event once;
        once.setAttribute(QStringLiteral("TITLE"), QStringLiteral("once"));
        once.setTicker(long(start.toSecsSinceEpoch() + 2));
        ticker = call(QStringLiteral("add_event"), {once.dbus_output("test")}).arguments().value(0).toUInt();
        daily = call(QStringLiteral("add_event"), {alarm(QStringLiteral("daily"))}).arguments().value(0).toUInt();
        QVERIFY(ticker != 0 && daily != 0);
        daemon.killNow();
    }
    QVERIFY(disk.remount(MS_RDONLY, "size=256k"));

    Daemon daemon({QStringLiteral("--state"), store}, 0, true);
    QVERIFY(daemon.waitForService());
    QCOMPARE(cookies(), (QList<uint>{ticker, daily}));
    QDBusMessage notes = QDBusMessage::createMethodCall(daemonService, daemonPath, QStringLiteral("org.dravo.kalend.Store"),
                                                        QStringLiteral("store_notes"));
    const QStringList said = QDBusConnection::sessionBus().call(notes).arguments().value(0).toStringList();
    QCOMPARE(said.size(), 1);
    QVERIFY2(said.first().contains(store) && said.first().contains(QStringLiteral("cannot be written"))
                 && said.first().contains(QStringLiteral("Read-only file system")),
             qPrintable(said.first()));

    const QDBusMessage refused = call(QStringLiteral("add_event"), {alarm(QStringLiteral("refused"))});
    QCOMPARE(refused.errorName(), notSavedError);
    QVERIFY2(refused.errorMessage().contains(QStringLiteral("Read-only file system")), qPrintable(refused.errorMessage()));
    QCOMPARE(cookies(), (QList<uint>{ticker, daily}));

    // Its alarms ring.
    QVERIFY(FakeClock::set(start.addSecs(3)));
    QTRY_COMPARE_WITH_TIMEOUT(attributeOf(ticker, QStringLiteral("STATE")), QStringLiteral("SERVED"), 20000);

    QVERIFY(disk.remount(0, "size=256k"));
    const QDBusMessage kept = call(QStringLiteral("add_event"), {alarm(QStringLiteral("kept"))});
    QCOMPARE(kept.type(), QDBusMessage::ReplyMessage);
    const uint added = kept.arguments().value(0).toUInt();
    daemon.killNow();
    QVERIFY2(daemon.readAllStandardError().contains("cannot be written"), "the daemon says so on its standard error");

    Daemon again({QStringLiteral("--state"), store});
    QVERIFY(again.waitForService());
    QCOMPARE(cookies(), (QList<uint>{ticker, daily, added}));
    QCOMPARE(attributeOf(ticker, QStringLiteral("STATE")), QStringLiteral("SERVED"));
}

// A data folder that is read-only before the daemon ever made its own
// folder there: the daemon serves, refuses changes with the reason, and
// keeps them once the folder takes writes.
void TestKalendStore::readOnlyDataFolder()
{
    if (!g_privateMounts)
        QSKIP("needs root and a mount namespace of its own for a read-only file system");
    SmallDisk disk;
    QVERIFY(disk.mount("size=256k,mode=0700"));
    QVERIFY(disk.remount(MS_RDONLY, "size=256k"));
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(disk.path()));
    const auto restore = qScopeGuard([&previous] { qputenv("XDG_DATA_HOME", previous); });

    Daemon daemon({}, 0, true);
    QVERIFY(daemon.waitForService());
    QCOMPARE(cookies(), QList<uint>());
    const QDBusMessage refused = call(QStringLiteral("add_event"), {alarm(QStringLiteral("refused"))});
    QCOMPARE(refused.errorName(), notSavedError);
    QVERIFY2(refused.errorMessage().contains(QStringLiteral("its folder cannot be made (Read-only file system)")),
             qPrintable(refused.errorMessage()));

    QVERIFY(disk.remount(0, "size=256k"));
    const QDBusMessage kept = call(QStringLiteral("add_event"), {alarm(QStringLiteral("kept"))});
    QCOMPARE(kept.type(), QDBusMessage::ReplyMessage);
    const uint cookie = kept.arguments().value(0).toUInt();
    daemon.killNow();

    Daemon again({});
    QVERIFY(again.waitForService());
    QCOMPARE(cookies(), QList<uint>{cookie});
    QCOMPARE(QFileInfo(disk.path() + QStringLiteral("/kalendd")).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

int main(int argc, char **argv)
{
    // Before any thread starts: a mount namespace of the test's own, so that
    // the small file systems it mounts go with it, whatever happens.
    if (geteuid() == 0 && unshare(CLONE_NEWNS) == 0
        && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0)
        g_privateMounts = true;
    QCoreApplication app(argc, argv);
    TestKalendStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_kalendstore.moc"
