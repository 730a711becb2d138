// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKWINDOW_ALARMWINDOW_H
#define CLOCKWINDOW_ALARMWINDOW_H

#include "alarmlist.h"
#include "failuretext.h"

#include <QDBusPendingCall>
#include <QMainWindow>

#include <future>
#include <memory>

namespace ClockWindow {

class AlarmEditor;
class AlarmRow;
class MinuteTicker;

// The clock's window: the alarms in the item's order, each with its switch,
// and the page on which one is added, changed or deleted. Every change goes
// through the clock's store; a refused one is shown with its reason and
// leaves what was typed in place.
class AlarmWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit AlarmWindow(QWidget *parent = nullptr);
    // With the list's first reading under way (AlarmList::readAhead()).
    explicit AlarmWindow(std::future<AlarmList::Reading> firstReading, QWidget *parent = nullptr);
    ~AlarmWindow() override;

    // Renders the window as it is shown to a PNG file.
    bool screenshot(const QString &file);

    AlarmList *list() const;
    AlarmEditor *editor() const;
    MinuteTicker *ticker() const;
    QList<AlarmRow *> rows() const;
    // The problem shown above the list; empty when there is none.
    QString listProblem() const;
    bool isEditing() const;

public slots:
    void addAlarm();
    void editAlarm(int row);
    // Asks the list of the daemon again (the "Try again" of an unreachable
    // daemon).
    void reload();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void showList();
    void updateRows();
    // Fills rows of the last read from the first not yet filled, at most
    // `count` of them (-1: all).
    void fillRows(int count);
    void finishRows();
    void updateTimeLeft();
    void save();
    void remove();
    void switchAlarm(AlarmRow *row, bool on);
    void focusRow(int index);
    int indexOfAlarm(long cookie) const;
    QString ringText(long cookie) const;
    // After a skip or snooze call: its refusal shown on the page, else
    // the page's ring state read again.
    void changeRing(FailureText::Action action, QDBusPendingCall call);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace ClockWindow

#endif
