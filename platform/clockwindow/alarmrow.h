// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKWINDOW_ALARMROW_H
#define CLOCKWINDOW_ALARMROW_H

#include <ztalarmevent.h>

#include <QAbstractButton>
#include <QColor>
#include <QList>

class QCheckBox;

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
    // The texts the row shows: its time, title, days, and the ring state and
    // time left (empty for an alarm that is off and has no state).
    QString timeText() const { return m_timeText; }
    QString titleText() const { return m_titleText; }
    QString daysText() const { return m_daysText; }
    QString leftText() const { return m_leftText; }
    // The colours of the time, the title and the days.
    QList<QColor> textColours() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    // The person flipped the switch.
    void switched(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Where each text goes in a row of the given width, left to right.
    struct Places
    {
        QRect time, title, days, left, toggle;
        int height = 0;
    };
    // Kept for the last width asked: painting and placing the switch ask
    // for the width the row has, again and again, between changes.
    const Places &places(int width) const;
    void placeToggle();
    void updateTexts();

    const AlarmText &m_text;
    Clock::ZtAlarmEvent m_alarm;
    QString m_stateText;
    // The texts are painted, not labels of their own: a label is a widget
    // with its own font, palette and layout item, most of a row's memory.
    QString m_timeText;
    QString m_titleText;
    QString m_daysText;
    QString m_leftText;
    QCheckBox *m_toggle;
    bool m_off = false;
    mutable Places m_places;
    mutable int m_placesWidth = -1;
};

} // namespace ClockWindow

#endif
