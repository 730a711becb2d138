// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The reference for the clock's start by activation: a Qt Widgets program
// that does nothing but show one window, and says when it was first drawn.

#include <QApplication>
#include <QDateTime>
#include <QLabel>

#include <cstdio>

namespace {

class Window : public QLabel
{
public:
    Window()
        : QLabel(QStringLiteral("Empty"))
    {
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QLabel::paintEvent(event);
        if (!m_painted) {
            m_painted = true;
            std::fprintf(stderr, "empty window shown at %lld\n", QDateTime::currentMSecsSinceEpoch());
            std::fflush(stderr);
        }
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    Window window;
    window.show();
    return application.exec();
}
