// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// A window of plain Qt widgets whose accessibility tree is known, for the
// screen reader of the tests to be tried on. It prints "pressed" when its
// button is pressed, "ready" once shown.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

namespace {

void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Probe window"));
    auto *layout = new QVBoxLayout(&window);
    auto *label = new QLabel(QStringLiteral("Probe label"), &window);
    auto *button = new QPushButton(QStringLiteral("Press me"), &window);
    button->setAccessibleDescription(QStringLiteral("Says that it was pressed"));
    layout->addWidget(label);
    layout->addWidget(button);
    QObject::connect(button, &QPushButton::clicked, [] { say("pressed"); });
    window.show();
    QTimer::singleShot(0, [] { say("ready"); });
    return app.exec();
}
