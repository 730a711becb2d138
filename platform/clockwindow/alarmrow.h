// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKWINDOW_ALARMROW_H
#define CLOCKWINDOW_ALARMROW_H

#include <ztalarmevent.h>

#include <QAbstractButton>

class QCheckBox;
class QLabel;

namespace ClockWindow {

class AlarmText;

// One alarm in the list: its time, title, days and time left; pressed, it
// opens the alarm for editing; its switch turns it on or off.
class AlarmRow : public QAbstractButton
{
    Q_OBJECT
public:
    AlarmRow(const AlarmText &text, QWidget *parent = nullptr);

    void setAlarm(const Clock::ZtAlarmEvent &alarm);
    // The alarm and its ring state's line at once: the texts are made once.
    void setAlarm(const Clock::ZtAlarmEvent &alarm, const QString &stateText);
    Clock::ZtAlarmEvent alarm() const { return m_alarm; }
    // The time-left text moves on; the rest stays.
    void updateTimeLeft();
    // The same, with the ring state's line as it reads now.
    void updateTimeLeft(const QString &stateText);
    // A line about what the alarm's last ring did ("snoozed until 7:40").
    void setStateText(const QString &text);
    QString stateText() const { return m_stateText; }
    QCheckBox *toggle() const { return m_toggle; }

    QSize sizeHint() const override;

signals:
    // The person flipped the switch.
    void switched(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void updateTexts();

    const AlarmText &m_text;
    Clock::ZtAlarmEvent m_alarm;
    QString m_stateText;
    QLabel *m_time;
    QLabel *m_title;
    QLabel *m_days;
    QLabel *m_left;
    QCheckBox *m_toggle;
    bool m_off = false;
};

} // namespace ClockWindow

#endif
