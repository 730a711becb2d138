// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKRING_RINGINGWINDOW_H
#define CLOCKRING_RINGINGWINDOW_H

#include <QElapsedTimer>
#include <QList>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace ClockRing {

// The window of one ringing alarm, above every other window: the alarm's time
// and title, large; Snooze with a choice of lengths, and Dismiss. Big targets
// for a finger, every control reachable by Tab and named for a screen reader.
// It only asks: whoever owns it talks to the daemon and closes it
// (finish()) once the daemon has taken the answer.
class RingingWindow : public QWidget
{
    Q_OBJECT
public:
    explicit RingingWindow(QWidget *parent = nullptr);

    // An empty title shows the window's own "Alarm" text.
    void setRing(uint cookie, const QString &title, const QString &timeText, int snoozeMinutes);
    uint cookie() const { return m_cookie; }
    QString title() const { return m_title; }
    int chosenSnoozeMinutes() const;

    // Sized for its texts within the room its screen has: a handset's
    // screen may be narrower than the window would like, and a long title
    // takes more lines there.
    void fitToScreen();

    // Why the last answer did not reach the daemon, shown under the buttons;
    // an empty text hides it. The buttons work again.
    void showFailure(const QString &text);
    // The daemon took the answer or the ring ended elsewhere: the window goes.
    void finish();

    // The lengths offered: the alarm's own and the usual ones, shortest first.
    static QList<int> snoozeChoices(int ownMinutes);

    // How long after the window takes the keyboard its keys are not taken
    // as an answer: the person was typing elsewhere when it came.
    static int keyGuardMilliseconds();
    static void setKeyGuardMilliseconds(int milliseconds);

signals:
    void snoozeRequested(uint cookie, int minutes);
    void dismissRequested(uint cookie);
    // The window has been drawn, whole, after it was shown.
    void shownOnScreen(uint cookie);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void answer(bool snooze);

    uint m_cookie = 0;
    QString m_title;
    bool m_finished = false;
    bool m_waiting = false;
    QElapsedTimer m_activeSince;
    QLabel *m_time;
    QLabel *m_titleLabel;
    QLabel *m_snoozeLabel;
    QComboBox *m_snoozeLength;
    QPushButton *m_snooze;
    QPushButton *m_dismiss;
    QLabel *m_failure;
};

} // namespace ClockRing

#endif
