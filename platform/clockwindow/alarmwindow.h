// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKWINDOW_ALARMWINDOW_H
#define CLOCKWINDOW_ALARMWINDOW_H

#include <QWidget>

#include <memory>

namespace ClockWindow {

// The clock's window: the list of alarms.
class AlarmWindow : public QWidget
{
    Q_OBJECT
public:
    explicit AlarmWindow(QWidget *parent = nullptr);
    ~AlarmWindow() override;

    // Renders the window as it would be shown to a PNG file.
    bool screenshot(const QString &file);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace ClockWindow

#endif
