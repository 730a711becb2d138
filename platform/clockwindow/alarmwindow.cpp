// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "alarmwindow.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace ClockWindow {

struct AlarmWindow::Private
{
    QLabel *heading = nullptr;
};

AlarmWindow::AlarmWindow(QWidget *parent)
    : QWidget(parent)
    , d(new Private)
{
    //% "Alarms"
    const QString title = qtTrId("qtn_cloc_status_menu_alarms");
    setWindowTitle(title);
    setObjectName(QStringLiteral("alarmWindow"));
    auto *layout = new QVBoxLayout(this);
    d->heading = new QLabel(title, this);
    layout->addWidget(d->heading);
    layout->addStretch();
    resize(480, 640);
}

AlarmWindow::~AlarmWindow() = default;

bool AlarmWindow::screenshot(const QString &file)
{
    ensurePolished();
    return grab().save(file, "PNG");
}

} // namespace ClockWindow
