// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "alarmwindow.h"

#include "alarmeditor.h"
#include "alarmlist.h"
#include "alarmrow.h"
#include "alarmtext.h"
#include "daemonrefusals.h"
#include "failuretext.h"
#include "minuteticker.h"
#include "ringinterface.h"
#include "windowlogging.h"
#include "windowlook.h"

#include <ringstatetext.h>
#include <windowdrawn.h>
#include <utility.h>
#include <vlocale.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusReply>
#include <QDateTime>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace ClockWindow {

namespace {

// The time-left and ring state texts change at minute boundaries only.
qint64 currentMinute()
{
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    return ms >= 0 ? ms / 60000 : (ms - 59999) / 60000;
}

} // namespace

struct AlarmWindow::Private
{
    VLocale locale;
    std::unique_ptr<AlarmText> text;
    AlarmList list;
    std::unique_ptr<MinuteTicker> ticker;
    std::unique_ptr<DaemonRefusals> refusals;

    QStackedWidget *pages = nullptr;
    QWidget *listPage = nullptr;
    QPushButton *add = nullptr;
    NoteLabel *banner = nullptr;
    QScrollArea *scroll = nullptr;
    QWidget *rowsBox = nullptr;
    QVBoxLayout *rowsLayout = nullptr;
    QWidget *empty = nullptr;
    QWidget *unavailable = nullptr;
    QList<AlarmRow *> rows;
    AlarmEditor *editor = nullptr;

    // A change that failed and waits for the daemon's reason.
    bool failurePending = false;
    FailureText::Action failedAction = FailureText::Action::Save;
    QPointer<QWidget> failureShownIn;
    // The banner says the daemon was away: the next good read takes it down.
    bool bannerUntilRead = false;
    // The banner says why a change was refused: a read that fails after it
    // does not talk over it.
    bool bannerIsRefusal = false;
    // Where the focus goes back to from the edit page: the alarm edited or
    // added, else the row at the place it was.
    long cookieToFocus = -1;
    int rowToFocus = -1;
    // The daemon stores a changed alarm under a new cookie: the read that
    // follows our own change knows the old one under the new.
    long replacedCookie = -1;
    long replacingCookie = -1;
    // The minute the rows' texts were made in; -1 before the first.
    qint64 textsMinute = -1;
    // The last read's alarms, and how many rows show them so far: the rows a
    // screen holds are filled at once, the rest in the turns that follow.
    QList<Clock::ZtAlarmEvent> alarms;
    int filled = 0;
    quint64 fillRound = 0;

    void showFailure(FailureText::Action action, QWidget *where, const QString &reason = QString())
    {
        QString text = FailureText::headline(action);
        if (!reason.isEmpty())
            text += QLatin1Char(' ') + reason;
        if (where == editor) {
            editor->showProblem(text);
        } else {
            banner->say(text);
            bannerIsRefusal = !text.isEmpty();
        }
    }
};

AlarmWindow::AlarmWindow(QWidget *parent)
    : AlarmWindow(std::future<AlarmList::Reading>(), parent)
{
}

AlarmWindow::AlarmWindow(std::future<AlarmList::Reading> firstReading, QWidget *parent)
    : QMainWindow(parent)
    , d(new Private)
{
    setObjectName(QStringLiteral("alarmWindow"));
    //% "Clock"
    setWindowTitle(qtTrId("qtn_cloc_window_title"));
    // No style sheet: the parts draw with the window's font and palette,
    // and with the shared fonts, palettes and style of windowlook.h.
    QFont base = font();
    base.setPixelSize(16);
    setFont(base);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xf6, 0xf8, 0xfa));
    colours.setColor(QPalette::WindowText, Look::text);
    setPalette(colours);
    d->text.reset(new AlarmText(d->locale));
    d->ticker.reset(new MinuteTicker);
    d->refusals.reset(new DaemonRefusals(QDBusConnection::sessionBus()));

    // The list page.
    d->listPage = new QWidget;
    d->listPage->setObjectName(QStringLiteral("listPage"));
    // A main window, so that assistive technologies meet it as the
    // application's frame. The page goes into the stack while it is still
    // bare, and the window takes its size first: the stack shows the page it
    // is given, which would otherwise polish and lay out all that the page
    // holds at once, at a size the window does not have, and again when shown.
    d->pages = new QStackedWidget(this);
    d->pages->addWidget(d->listPage);
    setCentralWidget(d->pages);
    resize(480, 720);
    auto *heading = new QLabel(qtTrId("qtn_cloc_status_menu_alarms"), d->listPage);
    heading->setObjectName(QStringLiteral("heading"));
    Look::setHeading(heading);
    //% "Add alarm"
    d->add = new QPushButton(qtTrId("qtn_cloc_add_alarm"), d->listPage);
    d->add->setObjectName(QStringLiteral("addAlarm"));
    Look::setButton(d->add, Look::Button::Primary);
    connect(d->add, &QPushButton::clicked, this, &AlarmWindow::addAlarm);
    auto *header = new QHBoxLayout;
    header->addWidget(heading, 1);
    header->addWidget(d->add);

    d->banner = new NoteLabel(d->listPage);
    d->banner->setObjectName(QStringLiteral("banner"));
    d->banner->setWordWrap(true);
    d->banner->setTextFormat(Qt::PlainText);
    d->banner->setAccessibleName(qtTrId("qtn_cloc_problem"));
    d->banner->hide();

    d->rowsBox = new QWidget;
    d->rowsBox->setObjectName(QStringLiteral("rowsBox"));
    d->rowsLayout = new QVBoxLayout(d->rowsBox);
    d->rowsLayout->setContentsMargins(0, 0, 0, 0);
    d->rowsLayout->setSpacing(8);
    d->rowsLayout->addStretch();
    d->scroll = new QScrollArea(d->listPage);
    d->scroll->setObjectName(QStringLiteral("alarmList"));
    d->scroll->setWidgetResizable(true);
    d->scroll->setFrameShape(QFrame::NoFrame);
    d->scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->scroll->setWidget(d->rowsBox);
    d->scroll->setAccessibleName(qtTrId("qtn_cloc_status_menu_alarms"));

    d->empty = new QWidget(d->listPage);
    d->empty->setObjectName(QStringLiteral("emptyState"));
    //% "No alarms yet."
    auto *emptyText = new QLabel(qtTrId("qtn_cloc_no_alarms_yet"), d->empty);
    emptyText->setObjectName(QStringLiteral("emptyText"));
    emptyText->setAlignment(Qt::AlignCenter);
    Look::setQuietText(emptyText);
    //% "Add an alarm"
    auto *emptyAdd = new QPushButton(qtTrId("qtn_cloc_add_first_alarm"), d->empty);
    emptyAdd->setObjectName(QStringLiteral("emptyAddAlarm"));
    Look::setButton(emptyAdd, Look::Button::Primary);
    connect(emptyAdd, &QPushButton::clicked, this, &AlarmWindow::addAlarm);
    auto *emptyLayout = new QVBoxLayout(d->empty);
    emptyLayout->addStretch();
    emptyLayout->addWidget(emptyText);
    emptyLayout->addWidget(emptyAdd, 0, Qt::AlignHCenter);
    emptyLayout->addStretch();

    d->unavailable = new QWidget(d->listPage);
    d->unavailable->setObjectName(QStringLiteral("unavailableState"));
    auto *unavailableText = new QLabel(FailureText::listUnavailable(), d->unavailable);
    unavailableText->setObjectName(QStringLiteral("unavailableText"));
    unavailableText->setWordWrap(true);
    unavailableText->setAlignment(Qt::AlignCenter);
    Look::setQuietText(unavailableText);
    //% "Try again"
    auto *retry = new QPushButton(qtTrId("qtn_cloc_try_again"), d->unavailable);
    retry->setObjectName(QStringLiteral("retry"));
    Look::setButton(retry);
    connect(retry, &QPushButton::clicked, this, &AlarmWindow::reload);
    auto *unavailableLayout = new QVBoxLayout(d->unavailable);
    unavailableLayout->addStretch();
    unavailableLayout->addWidget(unavailableText);
    unavailableLayout->addWidget(retry, 0, Qt::AlignHCenter);
    unavailableLayout->addStretch();

    auto *listLayout = new QVBoxLayout(d->listPage);
    listLayout->setContentsMargins(16, 12, 16, 12);
    listLayout->addLayout(header);
    listLayout->addWidget(d->banner);
    listLayout->addWidget(d->scroll, 1);
    listLayout->addWidget(d->empty, 1);
    listLayout->addWidget(d->unavailable, 1);

    auto *newKey = new QShortcut(QKeySequence::New, this);
    connect(newKey, &QShortcut::activated, this, [this] {
        if (!isEditing())
            addAlarm();
    });

    connect(&d->list, &AlarmList::changed, this, &AlarmWindow::updateRows);
    connect(&d->list, &AlarmList::ringStateChanged, this, [this](long cookie) {
        finishRows();
        for (AlarmRow *row : qAsConst(d->rows)) {
            if (!row->isHidden() && row->alarm().getCookie() == cookie)
                row->setStateText(ringText(cookie));
        }
        if (isEditing() && d->editor->cookie() == cookie)
            d->editor->setRingState(d->list.ringState(cookie), ringText(cookie));
    });
    connect(d->ticker.get(), &MinuteTicker::minutePassed, this, &AlarmWindow::updateTimeLeft);
    connect(d->refusals.get(), &DaemonRefusals::refused, this, [this](const QString &, const QDBusError &error) {
        if (!d->failurePending)
            return;
        d->failurePending = false;
        d->showFailure(d->failedAction, d->failureShownIn, FailureText::reason(error.name()));
        d->bannerUntilRead = d->failureShownIn == d->banner && FailureText::meansDaemonAbsent(error.name());
    });

    connect(new ClockRing::WindowDrawn(this), &ClockRing::WindowDrawn::drawn, this, [] {
        qCDebug(lcWindow).nospace() << "alarm window shown at " << QDateTime::currentMSecsSinceEpoch();
    });

    // Nothing wakes the window while it is hidden: the list catches up when
    // it is shown.
    d->list.setFollowing(false);
    d->list.start(std::move(firstReading));
}

AlarmWindow::~AlarmWindow() = default;

AlarmList *AlarmWindow::list() const
{
    return &d->list;
}

AlarmEditor *AlarmWindow::editor() const
{
    // Made the first time an alarm is added or changed: a tap that only
    // looks at the list does not pay for the page.
    if (!d->editor) {
        auto *self = const_cast<AlarmWindow *>(this);
        d->editor = new AlarmEditor(*d->text, d->locale.name());
        connect(d->editor, &AlarmEditor::saveRequested, self, &AlarmWindow::save);
        connect(d->editor, &AlarmEditor::cancelRequested, self, &AlarmWindow::showList);
        connect(d->editor, &AlarmEditor::deleteRequested, self, &AlarmWindow::remove);
        connect(d->editor, &AlarmEditor::skipRequested, self, [self](bool skip) {
            const uint cookie = uint(self->d->editor->cookie());
            if (skip)
                self->changeRing(FailureText::Action::Skip, self->d->list.ring().skip(cookie));
            else
                self->changeRing(FailureText::Action::CancelSkip, self->d->list.ring().cancel_skip(cookie));
        });
        connect(d->editor, &AlarmEditor::cancelSnoozeRequested, self, [self] {
            self->changeRing(FailureText::Action::CancelSnooze,
                             self->d->list.ring().cancel_snooze(uint(self->d->editor->cookie())));
        });
        d->pages->addWidget(d->editor);
    }
    return d->editor;
}

MinuteTicker *AlarmWindow::ticker() const
{
    return d->ticker.get();
}

QList<AlarmRow *> AlarmWindow::rows() const
{
    return d->rows;
}

QString AlarmWindow::listProblem() const
{
    return d->banner->isHidden() ? QString() : d->banner->text();
}

bool AlarmWindow::isEditing() const
{
    return d->editor && d->pages->currentWidget() == d->editor;
}

bool AlarmWindow::screenshot(const QString &file)
{
    finishRows();
    ensurePolished();
    // A row whose text grew a line since the last layout has only asked for
    // a new one, and its list box in turn: the picture takes them now.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (layout())
        layout()->activate();
    const QPixmap picture = grab();
    return !picture.isNull() && picture.save(file, "PNG");
}

void AlarmWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    d->list.setFollowing(true);
    // Texts made in this minute (the list read for this showing) read the
    // same now: a row's texts are the dear part of showing the window.
    if (d->textsMinute != currentMinute())
        updateTimeLeft();
    d->ticker->setActive(true);
}

void AlarmWindow::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    d->ticker->setActive(false);
    d->list.setFollowing(false);
}

void AlarmWindow::addAlarm()
{
    editor()->editNew(Clock::Utility::fetchDefaultTone());
    d->pages->setCurrentWidget(d->editor);
}

void AlarmWindow::editAlarm(int row)
{
    finishRows();
    if (row < 0 || row >= d->rows.size() || d->rows.at(row)->isHidden())
        return;
    d->rowToFocus = row;
    const Clock::ZtAlarmEvent alarm = d->rows.at(row)->alarm();
    d->cookieToFocus = alarm.getCookie();
    editor()->edit(alarm, Clock::Utility::fetchDefaultTone());
    d->editor->setRingState(d->list.ringState(alarm.getCookie()), d->rows.at(row)->stateText());
    d->pages->setCurrentWidget(d->editor);
}

void AlarmWindow::reload()
{
    d->list.refresh();
}

void AlarmWindow::showList()
{
    d->failurePending = false;
    d->pages->setCurrentWidget(d->listPage);
    const int alarmAt = d->cookieToFocus != -1 ? indexOfAlarm(d->cookieToFocus) : -1;
    if (alarmAt >= 0)
        focusRow(alarmAt);
    else if (d->rowToFocus >= 0)
        focusRow(d->rowToFocus);
    else
        d->add->setFocus();
    d->rowToFocus = -1;
    d->cookieToFocus = -1;
}

int AlarmWindow::indexOfAlarm(long cookie) const
{
    for (int i = 0; i < d->alarms.size(); ++i) {
        if (d->alarms.at(i).getCookie() == cookie)
            return i;
    }
    return -1;
}

void AlarmWindow::focusRow(int index)
{
    finishRows();
    QList<AlarmRow *> shown;
    for (AlarmRow *row : qAsConst(d->rows)) {
        if (!row->isHidden())
            shown << row;
    }
    if (shown.isEmpty()) {
        d->add->setFocus();
        return;
    }
    AlarmRow *row = shown.value(qBound(0, index, shown.size() - 1));
    row->setFocus();
    // A row just refilled (a save reads the list again) has its texts but
    // not yet its place and height: laid out first, it is scrolled wholly
    // into view, not by where it stood before.
    QEvent relayout(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(d->rowsBox, &relayout);
    QCoreApplication::sendEvent(d->scroll, &relayout);
    d->scroll->ensureWidgetVisible(row);
}

namespace {

// About a screenful of rows: filled before the window is drawn.
constexpr int rowsAtOnce = 12;
// The rest, this many in each turn of the event loop.
constexpr int rowsPerTurn = 25;

} // namespace

void AlarmWindow::updateRows()
{
    // A row keeps the keyboard's focus for its alarm, not for its place: a
    // list that reorders under a switch must not leave the next press on
    // another alarm.
    long focusedCookie = -1;
    bool focusOnSwitch = false;
    if (QWidget *focused = focusWidget()) {
        for (int i = 0; i < d->filled; ++i) {
            AlarmRow *row = d->rows.at(i);
            if (focused == row || focused == row->toggle()) {
                focusedCookie = row->alarm().getCookie();
                focusOnSwitch = focused == row->toggle();
                break;
            }
        }
    }
    if (focusedCookie != -1 && focusedCookie == d->replacedCookie)
        focusedCookie = d->replacingCookie;
    const bool available = d->list.isAvailable();
    d->alarms = d->list.alarms();
    d->filled = 0;
    ++d->fillRound;
    // Rows are kept and refilled, so that the focus stays where it was
    // when the list changes under it; those left over go. Hidden, they
    // would still stand in the accessibility tree as buttons of old alarms.
    while (d->rows.size() > d->alarms.size()) {
        AlarmRow *row = d->rows.takeLast();
        // Hiding first hands a focus it holds on, as for any hidden widget.
        row->hide();
        row->deleteLater();
    }
    fillRows(rowsAtOnce);
    const int focusedAt = focusedCookie != -1 ? indexOfAlarm(focusedCookie) : -1;
    if (focusedAt >= 0) {
        if (focusedAt >= d->filled)
            fillRows(focusedAt + 1 - d->filled);
        AlarmRow *row = d->rows.at(focusedAt);
        QWidget *target = focusOnSwitch ? static_cast<QWidget *>(row->toggle()) : row;
        if (focusWidget() != target) {
            target->setFocus();
            d->scroll->ensureWidgetVisible(row);
        }
    }
    d->textsMinute = currentMinute();
    // An open page follows its alarm's ring too: the window may have been
    // hidden, and not following, when the state changed.
    if (available && isEditing() && !d->editor->isNew()) {
        const long cookie = d->editor->cookie();
        d->editor->setRingState(d->list.ringState(cookie), ringText(cookie));
    }
    d->unavailable->setVisible(!available && d->alarms.isEmpty());
    d->empty->setVisible(available && d->alarms.isEmpty());
    d->scroll->setVisible(!d->alarms.isEmpty());
    // A refused change stays said until the next change; the note that
    // the list could not be read, and a refusal because the daemon was
    // away, go with the next good read.
    if (available && (d->bannerUntilRead || d->banner->text() == FailureText::listOutOfDate())) {
        d->banner->hide();
        d->bannerUntilRead = false;
        d->bannerIsRefusal = false;
    }
    if (!available && !d->alarms.isEmpty() && !(d->bannerIsRefusal && d->banner->isVisibleTo(this))) {
        // Said once, not at every read that fails.
        if (d->banner->isHidden() || d->banner->text() != FailureText::listOutOfDate())
            d->banner->say(FailureText::listOutOfDate());
    }
}

void AlarmWindow::fillRows(int count)
{
    const int end = count < 0 ? d->alarms.size() : qMin(d->alarms.size(), d->filled + count);
    while (d->rows.size() < end) {
        auto *row = new AlarmRow(*d->text, d->rowsBox);
        const int index = d->rows.size();
        connect(row, &AlarmRow::clicked, this, [this, index] { editAlarm(index); });
        connect(row, &AlarmRow::switched, this, [this, row](bool on) { switchAlarm(row, on); });
        d->rowsLayout->insertWidget(index, row);
        d->rows << row;
    }
    // Tab goes down the rows, each row and then its switch.
    QWidget *previous = d->filled == 0 ? static_cast<QWidget *>(d->add) : d->rows.at(d->filled - 1)->toggle();
    for (int i = d->filled; i < end; ++i) {
        AlarmRow *row = d->rows.at(i);
        row->setAlarm(d->alarms.at(i), ringText(d->alarms.at(i).getCookie()));
        row->show();
        setTabOrder(previous, row);
        setTabOrder(row, row->toggle());
        previous = row->toggle();
    }
    d->filled = end;
    if (d->filled < d->alarms.size()) {
        QTimer::singleShot(0, this, [this, round = d->fillRound] {
            if (round == d->fillRound)
                fillRows(rowsPerTurn);
        });
    }
}

void AlarmWindow::finishRows()
{
    if (d->filled < d->alarms.size())
        fillRows(-1);
}

void AlarmWindow::updateTimeLeft()
{
    // A "missed at" gains its date, and a passed skip goes, as days turn.
    // Rows still to be filled get their texts then.
    for (int i = 0; i < d->filled; ++i) {
        AlarmRow *row = d->rows.at(i);
        row->updateTimeLeft(ringText(row->alarm().getCookie()));
    }
    d->textsMinute = currentMinute();
}

QString AlarmWindow::ringText(long cookie) const
{
    return ClockApp::ringStateText(d->list.ringState(cookie), QDateTime::currentDateTime(), d->locale);
}

void AlarmWindow::changeRing(FailureText::Action action, QDBusPendingCall call)
{
    d->editor->showProblem(QString());
    // The daemon answers from its main loop at once; waiting keeps the page
    // from taking a second press meanwhile.
    call.waitForFinished();
    const QDBusMessage reply = call.reply();
    if (reply.type() != QDBusMessage::ReplyMessage) {
        d->failurePending = false;
        d->showFailure(action, d->editor, FailureText::reason(reply.errorName()));
    }
    // What was typed on the page stays; only the ring state moves on, to
    // what the daemon has now when it refused: the page may have been behind.
    d->list.refresh();
}

void AlarmWindow::save()
{
    Clock::ZtAlarmEvent alarm = d->editor->alarm();
    // A switched-off one-shot keeps a trigger that may have passed; the
    // clock moves such a trigger a day ahead before it is stored.
    Clock::Utility::checkAndUpdateAlarm(alarm);
    d->editor->showProblem(QString());
    const long cookie = d->editor->isNew() ? d->list.store().add(alarm)
                                           : d->list.store().update(alarm, d->editor->cookie());
    if (cookie == -1) {
        d->failurePending = true;
        d->failedAction = FailureText::Action::Save;
        d->failureShownIn = d->editor;
        d->showFailure(FailureText::Action::Save, d->editor);
        return;
    }
    // Back on the list at the alarm saved, a new one too.
    d->cookieToFocus = cookie;
    d->list.refresh();
    showList();
}

void AlarmWindow::remove()
{
    if (d->editor->isNew()) {
        showList();
        return;
    }
    d->editor->showProblem(QString());
    // The daemon answers the cancel of a cookie it no longer has with a plain
    // "no", which the store counts as done: an alarm changed elsewhere (under
    // a new cookie) would stay and ring while the page said it was deleted.
    bool unlisted = true;
    const QList<long> cookies = d->list.store().query(unlisted);
    if (!unlisted && !cookies.contains(d->editor->cookie())) {
        d->failurePending = false;
        d->showFailure(FailureText::Action::Delete, d->editor, FailureText::alarmGone());
        d->list.refresh();
        return;
    }
    if (!d->list.store().remove(d->editor->cookie())) {
        d->failurePending = true;
        d->failedAction = FailureText::Action::Delete;
        d->failureShownIn = d->editor;
        d->showFailure(FailureText::Action::Delete, d->editor);
        return;
    }
    d->list.refresh();
    showList();
}

void AlarmWindow::switchAlarm(AlarmRow *row, bool on)
{
    finishRows();
    Clock::ZtAlarmEvent alarm = row->alarm();
    alarm.setEnabled(on);
    Clock::Utility::checkAndUpdateAlarm(alarm);
    d->banner->hide();
    d->bannerUntilRead = false;
    d->bannerIsRefusal = false;
    const long cookie = d->list.store().update(alarm, row->alarm().getCookie());
    if (cookie == -1) {
        // The switch shows what is stored, not what was asked.
        row->setAlarm(row->alarm());
        d->failurePending = true;
        d->failedAction = FailureText::Action::Switch;
        d->failureShownIn = d->banner;
        d->showFailure(FailureText::Action::Switch, d->banner);
        return;
    }
    d->replacedCookie = row->alarm().getCookie();
    d->replacingCookie = cookie;
    d->list.refresh();
    d->replacedCookie = d->replacingCookie = -1;
}

} // namespace ClockWindow
