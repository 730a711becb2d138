// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "alarmrow.h"

#include "alarmtext.h"
#include "windowlook.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace ClockWindow {

namespace {

// The rows draw without a style sheet: a sheet keeps its rules, a font and a
// palette for every widget under it, two thirds of a row's memory. Fonts and
// palettes are made once and shared by every row.
// Colours keep at least 4.5:1 contrast on the row's white.
const QColor rowBackground(0xff, 0xff, 0xff);
const QColor rowBorder(0xd0, 0xd7, 0xde);
const QColor secondaryText(0x42, 0x4a, 0x53);
const QColor offText(0x57, 0x60, 0x6a);

struct RowLook
{
    QFont time;
    QFont title;
    QPalette secondary;
    QPalette off;
};

const RowLook &rowLook()
{
    static const RowLook look = [] {
        RowLook made;
        made.time.setPixelSize(28);
        made.time.setWeight(QFont::DemiBold);
        made.title.setPixelSize(18);
        made.secondary.setColor(QPalette::WindowText, secondaryText);
        made.off.setColor(QPalette::WindowText, offText);
        return made;
    }();
    return look;
}

QLabel *makeLabel(QWidget *parent, const char *objectName)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(objectName));
    // Presses on the texts are presses on the row.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setTextFormat(Qt::PlainText);
    // A button's text role would be taken from the row otherwise.
    label->setForegroundRole(QPalette::WindowText);
    return label;
}

} // namespace

AlarmRow::AlarmRow(const AlarmText &text, QWidget *parent)
    : QAbstractButton(parent)
    , m_text(text)
{
    setObjectName(QStringLiteral("alarmRow"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    m_time = makeLabel(this, "alarmTime");
    m_title = makeLabel(this, "alarmTitle");
    m_days = makeLabel(this, "alarmDays");
    m_left = makeLabel(this, "alarmTimeLeft");
    // Long titles and day lists wrap instead of widening the list.
    for (QLabel *label : {m_title, m_days, m_left}) {
        label->setWordWrap(true);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    setMinimumHeight(72);
    m_time->setFont(rowLook().time);
    m_title->setFont(rowLook().title);
    m_days->setPalette(rowLook().secondary);
    m_left->setPalette(rowLook().secondary);
    // The switch's frame follows the card's corners.
    m_toggle = new FramedCheckBox(QString(), this, 8);
    m_toggle->setObjectName(QStringLiteral("alarmSwitch"));
    // Toggled, not clicked: a screen reader's toggle action changes the
    // state without a click. The row's own updates block the signal.
    connect(m_toggle, &QCheckBox::toggled, this, &AlarmRow::switched);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *top = new QHBoxLayout;
    top->addWidget(m_time, 0, Qt::AlignBaseline);
    top->addWidget(m_title, 1, Qt::AlignBaseline);
    texts->addLayout(top);
    texts->addWidget(m_days);
    texts->addWidget(m_left);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->addLayout(texts, 1);
    layout->addWidget(m_toggle, 0, Qt::AlignVCenter);
}

void AlarmRow::setAlarm(const Clock::ZtAlarmEvent &alarm)
{
    m_alarm = alarm;
    updateTexts();
}

void AlarmRow::setAlarm(const Clock::ZtAlarmEvent &alarm, const QString &stateText)
{
    m_alarm = alarm;
    m_stateText = stateText;
    updateTexts();
}

void AlarmRow::updateTimeLeft()
{
    updateTexts();
}

void AlarmRow::updateTimeLeft(const QString &stateText)
{
    m_stateText = stateText;
    updateTexts();
}

void AlarmRow::setStateText(const QString &text)
{
    if (text == m_stateText)
        return;
    m_stateText = text;
    updateTexts();
}

void AlarmRow::updateTexts()
{
    const QString time = m_text.time(m_alarm.getAlarmTime());
    m_time->setText(time);
    m_title->setText(AlarmText::title(m_alarm));
    m_days->setText(m_text.days(m_alarm.getRecurrence()));
    QString left = m_alarm.isEnabled() ? m_text.timeLeft(m_alarm) : QString();
    if (!m_stateText.isEmpty())
        left = left.isEmpty() ? m_stateText : m_stateText + QLatin1Char('\n') + left;
    m_left->setText(left);
    m_left->setVisible(!left.isEmpty());
    {
        const QSignalBlocker quiet(m_toggle);
        m_toggle->setChecked(m_alarm.isEnabled());
    }
    // A switched-off alarm's texts are grey.
    const bool off = !m_alarm.isEnabled();
    if (off != m_off) {
        m_off = off;
        m_time->setPalette(off ? rowLook().off : QPalette());
        m_title->setPalette(off ? rowLook().off : QPalette());
        m_days->setPalette(off ? rowLook().off : rowLook().secondary);
        m_left->setPalette(off ? rowLook().off : rowLook().secondary);
    }

    QString summary = m_text.summary(m_alarm);
    if (!m_stateText.isEmpty())
        summary += qtTrId("qtn_cloc_list_separator") + m_stateText;
    setAccessibleName(summary);
    //% "Opens the alarm for changes"
    setAccessibleDescription(qtTrId("qtn_cloc_row_description"));
    //% "Alarm %1 on"
    m_toggle->setAccessibleName(qtTrId("qtn_cloc_switch_alarm").arg(time));
    setToolTip(summary);
}

void AlarmRow::keyPressEvent(QKeyEvent *event)
{
    // Enter opens the alarm as Space does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

QSize AlarmRow::sizeHint() const
{
    return layout() ? layout()->sizeHint() : QAbstractButton::sizeHint();
}

void AlarmRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(rowBorder, 1));
    painter.setBrush(isDown() ? palette().color(QPalette::Midlight) : rowBackground);
    painter.drawRoundedRect(card, 8, 8);
    if (hasFocus())
        Look::paintFocus(painter, rect(), 8);
}

} // namespace ClockWindow
