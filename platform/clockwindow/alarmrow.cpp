// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "alarmrow.h"

#include "alarmtext.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QVBoxLayout>

namespace ClockWindow {

namespace {

QLabel *makeLabel(QWidget *parent, const char *objectName)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(objectName));
    // Presses on the texts are presses on the row.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setTextFormat(Qt::PlainText);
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
    m_toggle = new QCheckBox(this);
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
    // The style sheet greys the texts of a switched-off alarm. Polishing
    // is the dear part of a row, so only a row that changed state pays it.
    const QVariant off = !m_alarm.isEnabled();
    for (QLabel *label : {m_time, m_title, m_days, m_left}) {
        if (label->property("off") == off)
            continue;
        label->setProperty("off", off);
        label->style()->unpolish(label);
        label->style()->polish(label);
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
    QStyleOption option;
    option.initFrom(this);
    // The row's background and border come from the style sheet.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    if (isDown()) {
        painter.fillRect(rect(), palette().color(QPalette::Midlight));
    }
    if (hasFocus()) {
        QPen pen(palette().color(QPalette::Highlight), 3);
        painter.setPen(pen);
        painter.drawRect(rect().adjusted(2, 2, -2, -2));
    }
}

} // namespace ClockWindow
