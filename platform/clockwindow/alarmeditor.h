// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKWINDOW_ALARMEDITOR_H
#define CLOCKWINDOW_ALARMEDITOR_H

#include <ztalarmevent.h>

#include <QVariantMap>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTimeEdit;

namespace ClockWindow {

class AlarmText;
class NoteLabel;

// The page on which an alarm is made or changed: time, repeat days, title,
// snooze length, sound and on/off. It only edits a record; the window
// stores it. What was typed stays until the person cancels or the change
// is stored.
class AlarmEditor : public QWidget
{
    Q_OBJECT
public:
    AlarmEditor(const AlarmText &text, const QString &localeName, QWidget *parent = nullptr);

    // A new alarm: the defaults, the clock's default tone preselected.
    void editNew(const QString &defaultTone);
    // An alarm read from the store.
    void edit(const Clock::ZtAlarmEvent &alarm, const QString &defaultTone);
    bool isNew() const { return m_isNew; }
    // The cookie of the alarm being changed; -1 for a new one.
    long cookie() const { return m_alarm.getCookie(); }
    // The record as the fields say.
    Clock::ZtAlarmEvent alarm() const;

    void showProblem(const QString &text);
    QString problem() const;

    // What the alarm's last ring did, from the daemon's ring state, and
    // the actions on it: skip the next ring of a repeating alarm (or take
    // the skip back), cancel a snooze. `text` is the state as the list says
    // it; empty hides it.
    void setRingState(const QVariantMap &state, const QString &text);
    QString ringStateText() const;
    // The note that the chosen sound file cannot be played; empty when it can.
    QString soundNote() const;

    // How a sound file is chosen; a file dialog unless given (tests).
    void setSoundChooser(std::function<QString(QWidget *)> chooser);

signals:
    void saveRequested();
    void cancelRequested();
    void deleteRequested();
    // Skip the next ring (true) or take the skip back (false).
    void skipRequested(bool skip);
    void cancelSnoozeRequested();

private:
    void setSound(const QString &sound);
    void chooseSound();

    const AlarmText &m_text;
    Clock::ZtAlarmEvent m_alarm;
    bool m_isNew = true;
    QString m_sound;
    QString m_defaultTone;
    std::function<QString(QWidget *)> m_soundChooser;

    QLabel *m_heading;
    QTimeEdit *m_time;
    QList<QCheckBox *> m_days; // by weekday, 0 Sunday
    QLineEdit *m_title;
    QSpinBox *m_snooze;
    QLabel *m_soundName;
    QLabel *m_soundNote;
    QPushButton *m_chooseSound;
    QPushButton *m_defaultSound;
    QCheckBox *m_enabled;
    QLabel *m_ringState;
    QPushButton *m_skip;
    QPushButton *m_cancelSnooze;
    bool m_skipPending = false;
    NoteLabel *m_problem;
    QScrollArea *m_scroll;
    QPushButton *m_save;
    QPushButton *m_cancel;
    QPushButton *m_delete;
};

} // namespace ClockWindow

#endif
