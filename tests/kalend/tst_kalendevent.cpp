// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The event's bus form: what the builders record, the way back (also from
// the D-Bus-wrapped values a receiver gets), and refusal of malformed forms.

#include "kalendevent.h"
#include "kalendinterface.h"
#include "kalendtestpatterns.h"
#include "testbus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusReply>
#include <QtTest>

#include <functional>

using Dravo::Kalend::Button;
using Dravo::Kalend::Event;
using Dravo::Kalend::Recurrence;


namespace {

// Builds an event on the heap with the given builder, so that a data row can carry it as an
// EventPtr column value.
EventPtr make(const std::function<void(Event &)> &build)
{
    EventPtr e(new Event);
    build(*e);
    return e;
}

// What the clock sends for an enabled one-shot alarm at 07:30.
void clockOneShot(Event &e)
{
    // Apart from the attributes, busForm checks what each call here records: the eight flag calls
    // together must give flags 0xff, and addDailyPattern must give hour 7, minute 30, weekdays
    // 0..6, all 31 days of the month, all 12 months and filling gaps.
    e.setAttribute(QStringLiteral("APPLICATION"), QStringLiteral("clock"));
    e.setAttribute(QStringLiteral("TITLE"), QStringLiteral("Wake up"));
    e.setAttribute(QStringLiteral("enabled"), QStringLiteral("1"));
    e.setAttribute(QStringLiteral("snooze"), QStringLiteral("10"));
    addDailyPattern(e, 7, 30);
    e.setSingleShotFlag();
    e.setKeepAliveFlag();
    e.setBootFlag();
    e.setAlarmFlag();
    e.setBackupFlag();
    e.addButton()->setSnooze(600);
    e.setAlignedSnoozeFlag();
    e.hideSnoozeButton1();
    e.setReminderFlag();
    e.setTimeoutSnooze(600);
    e.setMaximalTimeoutSnoozeCounter(3);
    e.setAttribute(QStringLiteral("PLUGIN"), QStringLiteral("libclockalarm"));
}

// A weekday pattern, Monday to Friday at 06:45, with a 300-second button snooze; unlike
// clockOneShot it sets no flags, so it also serves in malformed as a target that differs from the
// good form.
void clockRecurring(Event &e)
{
    e.setAttribute(QStringLiteral("APPLICATION"), QStringLiteral("clock"));
    e.setAttribute(QStringLiteral("recurrence"), QStringLiteral("12345"));
    Recurrence *r = e.addRecurrence();
    r->addHour(6);
    r->addMinute(45);
    r->everyDayOfMonth();
    r->everyMonth();
    r->setFillingGapsFlag();
    for (int day : {1, 2, 3, 4, 5})
        r->addDayOfWeek(day);
    e.addButton()->setSnooze(300);
    e.setTimeoutSnooze(300);
    e.setMaximalTimeoutSnoozeCounter(3);
}

// The bus form as a plain map, for reading keys and values directly.
QVariantMap formOf(const Event &e)
{
    return e.dbus_output("test").toMap();
}

// Keeps the variant exactly as produced, so values the builders let through, such as hour 24 or a
// ticker of -5, reach fromDBus unchanged and are refused only on reading.
QVariant formVariant(const EventPtr &e)
{
    return e->dbus_output("test");
}

// A form that reads back without error; each malformed row changes one thing in it, so that its
// expected reason is the only fault.
QVariantMap goodForm()
{
    Event valid;
    clockOneShot(valid);
    return formOf(valid);
}

// Paths for edited(): a key, then the index into the list under that key.
const QStringList firstRecurrence = {QStringLiteral("recurrences"), QStringLiteral("0")};
const QStringList firstButton = {QStringLiteral("buttons"), QStringLiteral("0")};

// Edits one nested map of a bus form, given by a path of keys and indexes.
QVariantMap edited(QVariantMap form, const QStringList &path, const std::function<void(QVariantMap &)> &edit)
{
    // An empty path means the form itself is the map to edit.
    if (path.isEmpty()) {
        edit(form);
        return form;
    }
    const QString key = path.first();
    // A path that ends after a key has no index; value() then gives an empty string, and toInt()
    // makes that 0.
    const int index = path.value(1).toInt();
    QVariantList list = form.value(key).toList();
    // Recurses with the key and the index removed; for firstRecurrence the edit runs on
    // recurrences[0], and the rest of the form is left as it was.
    list[index] = edited(list[index].toMap(), path.mid(2), edit);
    // The list is a copy, so the edited entry must be written back into the form.
    form.insert(key, list);
    return form;
}

// Makes a QVariantList whose items hold QString, unlike a QStringList; read directly this gives
// the "holds QString, not an integer" reason, while through the bus a QStringList gives "must be a
// list of integers".
QVariantList strings(std::initializer_list<const char *> items)
{
    QVariantList list;
    for (const char *item : items)
        list.append(QString::fromLatin1(item));
    return list;
}

} // namespace

// Reads an event the way the daemon does (from what the bus hands over) and
// sends back its bus form, or the reason it was refused.
class EchoService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.dravo.kalend.test.Echo")
public slots:
    // On refusal the error reply carries the reader's reason as its message, and the empty map
    // returned is not sent, because an error reply has already been set.
    QVariantMap echo(const QVariantMap &form)
    {
        Event event;
        QString reason;
        if (!Event::fromDBus(QVariant(form), event, &reason)) {
            sendErrorReply(QStringLiteral("org.dravo.kalend.test.Refused"), reason);
            return QVariantMap();
        }
        // Answers with the event as read, so the caller can read the answer back and compare it
        // with what it sent.
        return event.dbus_output("echo").toMap();
    }
};

// initTestCase runs before every other slot and starts the bus that echoed() and interfaceBinding
// use.
class TestKalendEvent : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void busForm();
    void builderPointersStay();
    void sundayHasTwoNumbers();
    void roundTrip_data();
    void roundTrip();
    void malformed_data();
    void malformed();
    void throughTheBus_data();
    void throughTheBus();
    void malformedThroughTheBus_data();
    void malformedThroughTheBus();
    void interfaceBinding();

private:
    // Returns either the echo's reply or an error message, never throws; callers tell the two
    // apart by message type.
    QDBusMessage echoed(const QVariant &form);

    // Started once in initTestCase and shared by every test; it lives as long as the test object.
    TestBus m_bus;
};

// Sends the form from the session connection to an echo service on a
// second connection of the same bus, and hands back the answer.
QDBusMessage TestKalendEvent::echoed(const QVariant &form)
{
    // The echo object is a local, so it is unregistered before it goes out of scope at the end of
    // this method.
    EchoService echo;
    // A named connection, dropped again at the end, so each data row connects afresh under the
    // same name.
    QDBusConnection server = QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("echo-server"));
    // A failed registration comes back as an error message, which the callers' type checks then
    // report.
    if (!server.registerObject(QStringLiteral("/echo"), &echo, QDBusConnection::ExportAllSlots))
        return QDBusMessage::createError(QStringLiteral("test.NotRegistered"), server.lastError().message());
    // Addressed to the server connection's unique name, so no well-known name needs to be owned on
    // the bus.
    QDBusMessage call = QDBusMessage::createMethodCall(server.baseService(), QStringLiteral("/echo"), QStringLiteral("org.dravo.kalend.test.Echo"), QStringLiteral("echo"));
    call << form;
    // BlockWithGui keeps this thread's event loop running while waiting; the echo slot lives in
    // this same thread and can only run and reply that way.
    const QDBusMessage answer = QDBusConnection::sessionBus().call(call, QDBus::BlockWithGui);
    server.unregisterObject(QStringLiteral("/echo"));
    QDBusConnection::disconnectFromBus(QStringLiteral("echo-server"));
    return answer;
}

void TestKalendEvent::initTestCase()
{
    QVERIFY(m_bus.start());
}

void TestKalendEvent::busForm()
{
    Event e;
    clockOneShot(e);
    const QVariantMap form = formOf(e);
    // QVariantMap keys come back sorted, so the expected list is in alphabetical order; "ticker"
    // is absent because it was never set.
    QCOMPARE(form.keys(), QStringList({QStringLiteral("attributes"), QStringLiteral("buttons"), QStringLiteral("flags"), QStringLiteral("max_timeout_snooze_counter"), QStringLiteral("recurrences"),
                                       QStringLiteral("timeout_snooze")}));
    QCOMPARE(form.value(QStringLiteral("attributes")).toMap().value(QStringLiteral("TITLE")), QVariant(QStringLiteral("Wake up")));
    QCOMPARE(form.value(QStringLiteral("flags")).toUInt(), uint(0xff));
    QCOMPARE(form.value(QStringLiteral("timeout_snooze")), QVariant(600));
    QCOMPARE(form.value(QStringLiteral("max_timeout_snooze_counter")), QVariant(3));
    QCOMPARE(form.value(QStringLiteral("buttons")).toList().value(0).toMap().value(QStringLiteral("snooze")), QVariant(600));
    const QVariantMap r = form.value(QStringLiteral("recurrences")).toList().value(0).toMap();
    QCOMPARE(r.value(QStringLiteral("hours")).toList(), QVariantList({7}));
    QCOMPARE(r.value(QStringLiteral("minutes")).toList(), QVariantList({30}));
    QCOMPARE(r.value(QStringLiteral("days_of_week")).toList(), QVariantList({0, 1, 2, 3, 4, 5, 6}));
    // Only the count is checked here: every day of the month, 1..31, is listed.
    QCOMPARE(r.value(QStringLiteral("days_of_month")).toList().size(), 31);
    QCOMPARE(r.value(QStringLiteral("months")).toList(), QVariantList({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    QCOMPARE(r.value(QStringLiteral("filling_gaps")), QVariant(true));

    // A ticker goes out only once set, and 0 is a value of its own.
    QVERIFY(!form.contains(QStringLiteral("ticker")));
    e.setTicker(0);
    QCOMPARE(formOf(e).value(QStringLiteral("ticker")), QVariant(qlonglong(0)));
}

// Pointers handed out by addRecurrence and addButton must stay valid after 100 more additions;
// writing through them must change the first entries.
void TestKalendEvent::builderPointersStay()
{
    Event e;
    Recurrence *first = e.addRecurrence();
    Button *button = e.addButton();
    for (int i = 0; i < 100; ++i) {
        e.addRecurrence();
        e.addButton();
    }
    first->addHour(5);
    button->setSnooze(42);
    // Hours are read back as a bit mask: hour 5 is bit 5, which is 32.
    QCOMPARE(e.recurrences().front().hours(), quint32(1) << 5);
    QCOMPARE(e.buttons().front().snooze(), 42);
}

void TestKalendEvent::sundayHasTwoNumbers()
{
    Recurrence seven, zero;
    seven.addDayOfWeek(7);
    zero.addDayOfWeek(0);
    // Weekday 7 lands on bit 0, the same bit as 0, so the two recurrences compare equal.
    QCOMPARE(seven.daysOfWeek(), quint32(1));
    QVERIFY(seven == zero);

    // A form written by someone else may say 7 as well.
    QVariantMap map = zero.toMap();
    map.insert(QStringLiteral("days_of_week"), QVariantList({7, 3}));
    Recurrence read;
    QString reason;
    QVERIFY2(Recurrence::fromMap(map, read, &reason), qPrintable(reason));
    // Reading {7, 3} sets bits 0 and 3, giving 9.
    QCOMPARE(read.daysOfWeek(), quint32((1 << 0) | (1 << 3)));
}

// throughTheBus reuses these rows, so every event here must also survive being sent and echoed.
void TestKalendEvent::roundTrip_data()
{
    QTest::addColumn<EventPtr>("event");
    QTest::addRow("empty") << make([](Event &) {});
    QTest::addRow("clock one-shot") << make(clockOneShot);
    QTest::addRow("clock recurring") << make(clockRecurring);
    QTest::addRow("disabled: ticker 0") << make([](Event &e) {
        e.setAttribute(QStringLiteral("enabled"), QStringLiteral("0"));
        e.setTicker(0);
    });
    QTest::addRow("ticker and two patterns") << make([](Event &e) {
        e.setTicker(1900000000);
        clockRecurring(e);
        // The second pattern includes day 31 with February among its months; the round trip must
        // keep that combination as it stands.
        Recurrence *r = e.addRecurrence();
        r->addHour(23);
        r->addMinute(59);
        r->addMinute(0);
        r->addDayOfMonth(31);
        r->addMonth(2);
        r->addMonth(12);
        r->everyDayOfWeek();
    });
    QTest::addRow("texts with odd characters") << make([](Event &e) {
        e.setAttribute(QStringLiteral("TITLE"), QStringLiteral("Herätys \"kello\" 7\n"));
        // A null text as an attribute value must come back as an attribute, not be dropped.
        e.setAttribute(QStringLiteral("sound"), QString());
    });
}

void TestKalendEvent::roundTrip()
{
    QFETCH(EventPtr, event);
    Event back;
    // A leftover attribute in the target checks that reading replaces the whole event rather than
    // merging into it.
    back.setAttribute(QStringLiteral("left over"), QStringLiteral("from before"));
    QString reason;
    QVERIFY2(Event::fromDBus(event->dbus_output("test"), back, &reason), qPrintable(reason));
    QVERIFY(back == *event);
    // The forms are compared too, so a difference that == does not look at still fails the test.
    QCOMPARE(formOf(back), formOf(*event));
}

// Each reason is a part of the message: malformed checks with contains(), so rows give just the
// part that matters.
void TestKalendEvent::malformed_data()
{
    QTest::addColumn<QVariant>("form");
    QTest::addColumn<QString>("reason");

    const QVariantMap good = goodForm();
    // Puts one top-level key into a copy of the form, replacing it if present.
    auto with = [](const QVariantMap &form, const QString &key, const QVariant &value) {
        QVariantMap f = form;
        f.insert(key, value);
        return QVariant(f);
    };

    QTest::addRow("not a map") << QVariant(QStringLiteral("event")) << "must be a map";
    QTest::addRow("a list") << QVariant(QVariantList{good}) << "must be a map";
    QVariantMap noFlags = good;
    noFlags.remove(QStringLiteral("flags"));
    QTest::addRow("flags missing") << QVariant(noFlags) << "lacks \"flags\"";
    QTest::addRow("unknown key") << with(good, QStringLiteral("colour"), QStringLiteral("red")) << QStringLiteral("unknown key \"colour\"");
    QTest::addRow("flags as a text") << with(good, QStringLiteral("flags"), QStringLiteral("8")) << QStringLiteral("\"flags\" must be an integer");
    QTest::addRow("flags as a boolean") << with(good, QStringLiteral("flags"), true) << QStringLiteral("\"flags\" must be an integer");
    // 0x100 is the bit just above the 0xff the builders produce.
    QTest::addRow("flags with unknown bits") << with(good, QStringLiteral("flags"), 0x100u) << QStringLiteral("unknown bits");
    QTest::addRow("ticker negative") << formVariant(make([](Event &e) { e.setTicker(-5); })) << "\"ticker\" is -5";
    // 253402300800 is one above the top of the range that the expected message quotes.
    QTest::addRow("ticker after the year 9999") << with(good, QStringLiteral("ticker"), qlonglong(253402300800))
                                                << "\"ticker\" is 253402300800, outside 0..253402300799";
    QTest::addRow("ticker fractional") << with(good, QStringLiteral("ticker"), 1.5) << QStringLiteral("\"ticker\" must be an integer");
    QTest::addRow("attributes as a list") << with(good, QStringLiteral("attributes"), QVariantList{QStringLiteral("a")}) << QStringLiteral("\"attributes\" must be a map");
    QTest::addRow("attribute not a text")
        << QVariant(edited(good, {}, [](QVariantMap &f) {
               QVariantMap a = f.value(QStringLiteral("attributes")).toMap();
               a.insert(QStringLiteral("enabled"), 1);
               f.insert(QStringLiteral("attributes"), a);
           }))
        << "attribute \"enabled\" must be a text";
    QTest::addRow("attribute with no name")
        << QVariant(edited(good, {}, [](QVariantMap &f) {
               QVariantMap a = f.value(QStringLiteral("attributes")).toMap();
               a.insert(QString(), QStringLiteral("x"));
               f.insert(QStringLiteral("attributes"), a);
           }))
        << "empty name";
    QTest::addRow("recurrences as a map") << with(good, QStringLiteral("recurrences"), QVariantMap()) << QStringLiteral("\"recurrences\" must be a list");
    QTest::addRow("recurrence not a map") << with(good, QStringLiteral("recurrences"), QVariantList{7}) << QStringLiteral("recurrence must be a map");
    QTest::addRow("hour 24") << formVariant(make([](Event &e) { e.addRecurrence()->addHour(24); }))
                             << "\"hours\" holds 24, outside 0..23";
    QTest::addRow("hour -1") << formVariant(make([](Event &e) { e.addRecurrence()->addHour(-1); }))
                             << "\"hours\" holds -1";
    QTest::addRow("minute 60") << formVariant(make([](Event &e) { e.addRecurrence()->addMinute(60); }))
                               << "\"minutes\" holds 60, outside 0..59";
    QTest::addRow("weekday 8") << formVariant(make([](Event &e) { e.addRecurrence()->addDayOfWeek(8); }))
                               << "\"days_of_week\" holds 8, outside 0..7";
    QTest::addRow("day of month 0") << formVariant(make([](Event &e) { e.addRecurrence()->addDayOfMonth(0); }))
                                    << "\"days_of_month\" holds 0";
    QTest::addRow("day of month 32") << formVariant(make([](Event &e) { e.addRecurrence()->addDayOfMonth(32); }))
                                     << "\"days_of_month\" holds 32";
    QTest::addRow("month 13") << formVariant(make([](Event &e) { e.addRecurrence()->addMonth(13); }))
                              << "\"months\" holds 13, outside 1..12";
    QTest::addRow("hours as texts")
        << QVariant(edited(good, firstRecurrence, [&](QVariantMap &r) { r.insert(QStringLiteral("hours"), strings({"7"})); }))
        << "\"hours\" holds QString, not an integer";
    QTest::addRow("hours not a list")
        << QVariant(edited(good, firstRecurrence, [](QVariantMap &r) { r.insert(QStringLiteral("hours"), 7); }))
        << "\"hours\" must be a list";
    QTest::addRow("filling gaps as a number")
        << QVariant(edited(good, firstRecurrence, [](QVariantMap &r) { r.insert(QStringLiteral("filling_gaps"), 1); }))
        << "\"filling_gaps\" must be a boolean";
    QTest::addRow("recurrence without months")
        << QVariant(edited(good, firstRecurrence, [](QVariantMap &r) { r.remove(QStringLiteral("months")); }))
        << "recurrence lacks \"months\"";
    QTest::addRow("button snooze negative") << formVariant(make([](Event &e) { e.addButton()->setSnooze(-60); }))
                                            << "\"snooze\" is -60";
    QTest::addRow("button with an unknown key")
        << QVariant(edited(good, firstButton, [](QVariantMap &b) { b.insert(QStringLiteral("label"), QStringLiteral("Snooze")); }))
        << "button has an unknown key \"label\"";
    QTest::addRow("timeout snooze as a boolean") << with(good, QStringLiteral("timeout_snooze"), false)
                                                 << "\"timeout_snooze\" must be an integer";
    // 1 << 40 is 1099511627776, the number the message must quote.
    QTest::addRow("counter too large") << with(good, QStringLiteral("max_timeout_snooze_counter"), qlonglong(1) << 40)
                                       << "\"max_timeout_snooze_counter\" is 1099511627776";
}

void TestKalendEvent::malformed()
{
    QFETCH(QVariant, form);
    QFETCH(QString, reason);

    // The target holds an event before the read; after a refusal it must be unchanged, so a failed
    // read must leave no partial result.
    Event out;
    clockRecurring(out);
    const Event before = out;
    QString error;
    QVERIFY(!Event::fromDBus(form, out, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QVERIFY(out == before);
}

void TestKalendEvent::throughTheBus_data()
{
    // Calling the other data function adds its columns and rows to this test's table.
    roundTrip_data();
}

// The receiver gets nested maps and lists as QDBusArgument values; reading
// them must give the same event, and so must reading its answer.
void TestKalendEvent::throughTheBus()
{
    QFETCH(EventPtr, event);

    const QDBusMessage answer = echoed(event->dbus_output("test"));
    QCOMPARE(answer.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(answer.signature(), QStringLiteral("a{sv}"));
    // The map must arrive still wrapped as a QDBusArgument, so this reads the wrapped form rather
    // than plain maps and lists.
    QVERIFY(answer.arguments().value(0).userType() == qMetaTypeId<QDBusArgument>());
    Event back;
    QString reason;
    QVERIFY2(Event::fromDBus(answer.arguments().value(0), back, &reason), qPrintable(reason));
    QVERIFY(back == *event);
}

// Each row reaches the echo as the bus delivers it, so the expected reasons are the ones the
// receiver gives.
void TestKalendEvent::malformedThroughTheBus_data()
{
    QTest::addColumn<QVariant>("form");
    QTest::addColumn<QString>("reason");

    const QVariantMap good = goodForm();
    // Containers of another element type arrive with another signature.
    QTest::addRow("hours as a list of texts")
        << QVariant(edited(good, firstRecurrence, [](QVariantMap &r) { r.insert(QStringLiteral("hours"), QStringList{QStringLiteral("7")}); }))
        << "\"hours\" must be a list of integers";
    QTest::addRow("attributes as a list") << QVariant(edited(good, {}, [](QVariantMap &f) {
        f.insert(QStringLiteral("attributes"), QStringList{QStringLiteral("TITLE")});
    })) << "\"attributes\" must be a map";
    // An out-of-range value from the builder crosses the bus unchanged and is refused only by the
    // receiver.
    QTest::addRow("hour 25 from the builder") << formVariant(make([](Event &e) {
        clockOneShot(e);
        e.addRecurrence()->addHour(25);
    })) << "\"hours\" holds 25";
}

void TestKalendEvent::malformedThroughTheBus()
{
    QFETCH(QVariant, form);
    QFETCH(QString, reason);

    // A refusal comes back as the echo's error reply, with the reader's reason as its message.
    const QDBusMessage answer = echoed(form);
    QCOMPARE(answer.type(), QDBusMessage::ErrorMessage);
    QCOMPARE(answer.errorName(), QStringLiteral("org.dravo.kalend.test.Refused"));
    QVERIFY2(answer.errorMessage().contains(reason), qPrintable(answer.errorMessage()));
}

void TestKalendEvent::interfaceBinding()
{
    // Built with no arguments, the interface binds to the daemon's name, path and interface on the
    // session bus, with no parent.
    Dravo::Kalend::Interface daemon;
    QCOMPARE(daemon.service(), QStringLiteral("org.dravo.kalend"));
    QCOMPARE(daemon.path(), QStringLiteral("/org/dravo/kalend"));
    QCOMPARE(daemon.interface(), QStringLiteral("org.dravo.kalend"));
    QCOMPARE(daemon.connection().name(), QDBusConnection::sessionBus().name());
    QVERIFY(!daemon.parent());

    // Nobody serves the name on this bus: the call fails with an error.
    QDBusReply<QVariantList> reply = daemon.asyncCall(QStringLiteral("query"), QVariant(QVariantMap()));
    QVERIFY(!reply.isValid());
    QCOMPARE(reply.error().type(), QDBusError::ServiceUnknown);
}

// Runs the tests under a QCoreApplication, whose event loop the blocking calls in echoed() use.
QTEST_GUILESS_MAIN(TestKalendEvent)
#include "tst_kalendevent.moc"
