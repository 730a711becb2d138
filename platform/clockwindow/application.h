// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKWINDOW_APPLICATION_H
#define CLOCKWINDOW_APPLICATION_H

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace ClockRing {
class RingClient;
}

namespace ClockWindow {

class AlarmWindow;

// The clock application in one object: it owns the bus name
// "com.tarvik.clock", answers the application interface's launch by showing
// its alarm window or raising the one it shows, and owns its windows. More
// windows and bus objects of the clock belong here too.
class Application : public QObject
{
    Q_OBJECT
public:
    enum class StartResult {
        Started,
        AlreadyRunning, // another process owns the name
        Failed,         // no bus, or the bus refused; the error says why
    };

    static const char *serviceName() { return "com.tarvik.clock"; }

    explicit Application(QObject *parent = nullptr);
    ~Application() override;

    // Exports the application interface on the session bus and takes the
    // name, never queueing for it.
    StartResult start(QString *error = nullptr);

    // The alarm list, made the first time it is asked for.
    AlarmWindow *alarmWindow();
    // The rings of the clock's alarms, once started.
    ClockRing::RingClient *ringClient() const;

public slots:
    void launch();
    void launch(const QStringList &parameters);

signals:
    // A launch request has shown or raised the alarm window.
    void launched();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace ClockWindow

#endif
