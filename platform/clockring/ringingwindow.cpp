// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ringingwindow.h"

#include "windowdrawn.h"
#include "wrappedtext.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace ClockRing {

namespace {

// Targets a finger hits without looking (about 9 mm on a phone's screen).
constexpr int touchTarget = 72;
constexpr int usualSnoozeLengths[] = {5, 10, 15, 20, 30};
constexpr int maxSnoozeMinutes = 255; // what an alarm record can hold

int keyGuard = 1000;

// To a screen reader the window is an alert, read whole when it comes, as a
// message box is; and why an answer failed is an alert too, said when it is
// shown (a label reads as static text, which a reader passes over).
QAccessibleInterface *ringAccessible(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (qobject_cast<RingingWindow *>(widget)
        || (widget->objectName() == QLatin1String("ringFailure")
            && qobject_cast<RingingWindow *>(widget->parentWidget())))
        return new QAccessibleWidget(widget, QAccessible::AlertMessage);
    return nullptr;
}

void scaleFont(QWidget *widget, double factor, bool bold)
{
    QFont font = widget->font();
    font.setPointSizeF(font.pointSizeF() * factor);
    font.setBold(bold);
    widget->setFont(font);
}

} // namespace

RingingWindow::RingingWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
    , m_time(new QLabel(this))
    , m_titleLabel(new WrappedLabel(this))
    , m_snoozeLabel(new QLabel(this))
    , m_snoozeLength(new QComboBox(this))
    , m_snooze(new QPushButton(this))
    , m_dismiss(new QPushButton(this))
    , m_failure(new QLabel(this))
{
    static const bool accessible = (QAccessible::installFactory(ringAccessible), true);
    Q_UNUSED(accessible)
    setObjectName(QStringLiteral("ringingWindow"));
    m_time->setObjectName(QStringLiteral("ringTime"));
    m_titleLabel->setObjectName(QStringLiteral("ringTitle"));
    m_snoozeLength->setObjectName(QStringLiteral("snoozeLength"));
    m_snooze->setObjectName(QStringLiteral("snooze"));
    m_dismiss->setObjectName(QStringLiteral("dismiss"));
    m_failure->setObjectName(QStringLiteral("ringFailure"));

    scaleFont(m_time, 4.0, true);
    scaleFont(m_titleLabel, 2.0, false);
    for (QWidget *control : {static_cast<QWidget *>(m_snoozeLength), static_cast<QWidget *>(m_snooze),
                             static_cast<QWidget *>(m_dismiss), static_cast<QWidget *>(m_snoozeLabel)}) {
        scaleFont(control, 1.5, control != m_snoozeLabel);
        control->setMinimumHeight(touchTarget);
    }
    m_snooze->setMinimumWidth(2 * touchTarget);
    m_dismiss->setMinimumWidth(2 * touchTarget);
    m_time->setAlignment(Qt::AlignCenter);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_failure->setWordWrap(true);
    m_failure->setAlignment(Qt::AlignCenter);
    m_failure->hide();
    m_snoozeLabel->setBuddy(m_snoozeLength);
    // Enter answers with the button that has the focus, as in a dialog; the
    // focus starts on Snooze, so a stray key never ends the alarm for good.
    m_snooze->setAutoDefault(true);
    m_dismiss->setAutoDefault(true);

    auto *lengthRow = new QHBoxLayout;
    lengthRow->addStretch();
    lengthRow->addWidget(m_snoozeLabel);
    lengthRow->addWidget(m_snoozeLength);
    lengthRow->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_snooze, 1);
    buttons->addWidget(m_dismiss, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    layout->addStretch();
    layout->addWidget(m_time);
    layout->addWidget(m_titleLabel);
    layout->addStretch();
    layout->addLayout(lengthRow);
    layout->addLayout(buttons);
    layout->addWidget(m_failure);

    setTabOrder(m_snooze, m_dismiss);
    setTabOrder(m_dismiss, m_snoozeLength);
    m_snooze->setFocus();
    for (QWidget *control : {static_cast<QWidget *>(this), static_cast<QWidget *>(m_snoozeLength),
                             static_cast<QWidget *>(m_snooze), static_cast<QWidget *>(m_dismiss)})
        control->installEventFilter(this);

    connect(new WindowDrawn(this), &WindowDrawn::drawn, this, [this] { emit shownOnScreen(m_cookie); });
    connect(m_snooze, &QPushButton::clicked, this, [this] { answer(true); });
    connect(m_dismiss, &QPushButton::clicked, this, [this] { answer(false); });
    retranslate();
}

QList<int> RingingWindow::snoozeChoices(int ownMinutes)
{
    QList<int> choices(std::begin(usualSnoozeLengths), std::end(usualSnoozeLengths));
    if (ownMinutes > 0 && ownMinutes <= maxSnoozeMinutes && !choices.contains(ownMinutes))
        choices.append(ownMinutes);
    std::sort(choices.begin(), choices.end());
    return choices;
}

void RingingWindow::setRing(uint cookie, const QString &title, const QString &timeText, int snoozeMinutes)
{
    m_cookie = cookie;
    m_title = title;
    m_time->setText(timeText);
    m_snoozeLength->clear();
    const QList<int> choices = snoozeChoices(snoozeMinutes);
    for (int minutes : choices)
        m_snoozeLength->addItem(QString(), minutes);
    const int own = choices.indexOf(snoozeMinutes);
    // An alarm without a usable length of its own snoozes for the usual 10.
    m_snoozeLength->setCurrentIndex(own >= 0 ? own : choices.indexOf(10));
    m_finished = false;
    showFailure(QString());
    retranslate();
}

void RingingWindow::fitToScreen()
{
    // As wide as it would like, but no wider than the screen; then as tall
    // as its texts are at that width (the title may take more lines than it
    // would at the width it likes), but no taller than the screen. A frame
    // the platform puts around it is known once its window is made; a
    // window manager's only once it is shown.
    create();
    const QSize room = screen()->availableGeometry().size() - (frameGeometry().size() - size());
    int width = qMin(sizeHint().width(), room.width());
    // Too tall at that width: as wide as the screen, for fewer lines.
    if (heightForWidth(width) > room.height())
        width = room.width();
    resize(width, qMin(heightForWidth(width), room.height()));
}

int RingingWindow::keyGuardMilliseconds()
{
    return keyGuard;
}

void RingingWindow::setKeyGuardMilliseconds(int milliseconds)
{
    keyGuard = milliseconds;
}

int RingingWindow::chosenSnoozeMinutes() const
{
    return m_snoozeLength->currentData().toInt();
}

void RingingWindow::showFailure(const QString &text)
{
    m_waiting = false;
    m_failure->setText(text);
    m_failure->setAccessibleName(text);
    m_failure->setVisible(!text.isEmpty());
    if (!text.isEmpty()) {
        QAccessibleEvent alert(m_failure, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

void RingingWindow::finish()
{
    m_finished = true;
    close();
}

void RingingWindow::answer(bool snooze)
{
    if (m_waiting || m_finished)
        return;
    // One answer at a time: a second press before the daemon's reply would
    // snooze a ring that a dismiss is already ending. The buttons stay
    // enabled: disabling the one with the focus would move it on, and a
    // screen reader would say the next control as if it had been pressed.
    m_waiting = true;
    m_failure->hide();
    if (snooze)
        emit snoozeRequested(m_cookie, chosenSnoozeMinutes());
    else
        emit dismissRequested(m_cookie);
}

void RingingWindow::closeEvent(QCloseEvent *event)
{
    if (m_finished) {
        event->accept();
        return;
    }
    // Closing a ringing alarm's window is not an answer that loses it: it
    // snoozes, and the window goes when the daemon has taken that.
    event->ignore();
    answer(true);
}

void RingingWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_activeSince.start();
    QWidget::changeEvent(event);
}

bool RingingWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Keys pressed just as the window took the keyboard were meant for the
    // window that had it: a space typed into a text must not snooze.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
        && keyGuard > 0 && m_activeSince.isValid() && !m_activeSince.hasExpired(keyGuard))
        return true;
    return QWidget::eventFilter(watched, event);
}

void RingingWindow::retranslate()
{
    //% "Alarm"
    const QString alarm = qtTrId("qtn_cloc_ring_alarm");
    const QString shownTitle = m_title.isEmpty() ? alarm : m_title;
    m_titleLabel->setText(shownTitle);
    setWindowTitle(shownTitle);
    //: Accessible name of the ringing window: the alarm's time and title
    //% "Alarm ringing: %1, %2"
    setAccessibleName(qtTrId("qtn_cloc_ring_window").arg(m_time->text(), shownTitle));
    m_time->setAccessibleName(m_time->text());
    m_titleLabel->setAccessibleName(shownTitle);
    //% "Snooze"
    m_snooze->setText(qtTrId("qtn_cloc_ring_snooze"));
    //% "Dismiss"
    m_dismiss->setText(qtTrId("qtn_cloc_ring_dismiss"));
    //% "Snooze for"
    m_snoozeLabel->setText(qtTrId("qtn_cloc_ring_snooze_for"));
    m_snoozeLength->setAccessibleName(m_snoozeLabel->text());
    for (int i = 0; i < m_snoozeLength->count(); ++i) {
        //: A snooze length in minutes, short
        //% "%1 min"
        // In the locale's digits, as the time above it and the editor's
        // snooze field have them.
        m_snoozeLength->setItemText(
            i, qtTrId("qtn_cloc_ring_minutes").arg(m_snoozeLength->locale().toString(m_snoozeLength->itemData(i).toInt())));
    }
    //% "Rings again after the chosen minutes"
    m_snooze->setAccessibleDescription(qtTrId("qtn_cloc_ring_snooze_description"));
    //% "Ends this alarm; a repeating alarm rings again on its next day"
    m_dismiss->setAccessibleDescription(qtTrId("qtn_cloc_ring_dismiss_description"));
}

} // namespace ClockRing
