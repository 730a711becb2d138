// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The moment a window counts as drawn: after every widget in it has been
// painted, once for each showing.

#include "windowdrawn.h"

#include <QLabel>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using ClockRing::WindowDrawn;

namespace {

// A child that notes whether it had been painted when the window was told drawn.
class PaintedChild : public QLabel
{
public:
    using QLabel::QLabel;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QLabel::paintEvent(event);
        ++paints;
    }
};

} // namespace

class TestWindowDrawn : public QObject
{
    Q_OBJECT
private slots:
    void toldAfterTheChildrenOncePerShowing();
};

void TestWindowDrawn::toldAfterTheChildrenOncePerShowing()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *first = new PaintedChild(QStringLiteral("first"));
    auto *last = new PaintedChild(QStringLiteral("last"));
    layout->addWidget(first);
    layout->addWidget(last);
    auto *drawn = new WindowDrawn(&window);
    QList<int> childPaintsWhenTold;
    connect(drawn, &WindowDrawn::drawn, &window, [&] { childPaintsWhenTold << qMin(first->paints, last->paints); });

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(childPaintsWhenTold.size(), 1);
    QVERIFY2(childPaintsWhenTold.at(0) >= 1, "told before every child was painted");

    // Drawing again while shown is not a new showing.
    const int paintsBefore = last->paints;
    last->setText(QStringLiteral("changed"));
    QTRY_VERIFY(last->paints > paintsBefore);
    window.repaint();
    QCoreApplication::processEvents();
    QCOMPARE(childPaintsWhenTold.size(), 1);

    window.hide();
    QCoreApplication::processEvents();
    QCOMPARE(childPaintsWhenTold.size(), 1);
    window.show();
    QTRY_COMPARE(childPaintsWhenTold.size(), 2);
    QVERIFY(childPaintsWhenTold.at(1) >= 2);
}

QTEST_MAIN(TestWindowDrawn)
#include "tst_windowdrawn.moc"
