// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The alarm page's sound file chooser on a handset's screen, 360 x 640: an
// X display of the test's own that size, on which the test runs itself
// again (the toolkit takes its display when the application is made).

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include "alarmeditor.h"
#include "alarmtext.h"
#include "vlocale.h"
#include "xvfbdisplay.h"

namespace {

const QSize handset(360, 640);
const char onHandsetScreen[] = "SOUND_CHOOSER_ON_HANDSET_SCREEN";

} // namespace

class SoundChooserTest : public QObject
{
    Q_OBJECT
private slots:
    void chooserFitsTheScreen();
};

// Its own size was 630 px wide: Open and Cancel stood past the screen's edge.
void SoundChooserTest::chooserFitsTheScreen()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    QCOMPARE(screen->availableGeometry().size(), handset);
    const VLocale locale(QStringLiteral("en_US"));
    const ClockWindow::AlarmText text(locale);
    ClockWindow::AlarmEditor editor(text, locale.name());
    editor.resize(handset);
    editor.editNew(QStringLiteral("/usr/share/sounds/alarm.oga"));
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));

    QStringList faults;
    bool seen = false;
    // The dialog is modal: looked at, then closed, from the loop it runs.
    QTimer look;
    connect(&look, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        look.stop();
        seen = true;
        const QRect room = dialog->screen()->availableGeometry();
        if (!room.contains(dialog->frameGeometry()))
            faults << QStringLiteral("dialog %1,%2 %3x%4")
                          .arg(dialog->frameGeometry().x()).arg(dialog->frameGeometry().y())
                          .arg(dialog->frameGeometry().width()).arg(dialog->frameGeometry().height());
        auto *box = dialog->findChild<QDialogButtonBox *>();
        const QList<QAbstractButton *> buttons = box ? box->buttons() : QList<QAbstractButton *>();
        if (buttons.size() != 2)
            faults << QStringLiteral("%1 buttons").arg(buttons.size());
        for (QAbstractButton *button : buttons) {
            const QRect place(button->mapToGlobal(QPoint(0, 0)), button->size());
            if (!room.contains(place) || button->width() < button->sizeHint().width())
                faults << QStringLiteral("%1 at %2,%3 %4x%5").arg(button->text()).arg(place.x()).arg(place.y())
                              .arg(place.width()).arg(place.height());
        }
        dialog->reject();
    });
    look.start(20);
    QTest::keyClick(editor.findChild<QPushButton *>(QStringLiteral("chooseSound")), Qt::Key_Space);
    QVERIFY(seen);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    // Cancelled: the sound stays as it was.
    QCOMPARE(editor.alarm().getSound(), QStringLiteral("/usr/share/sounds/alarm.oga"));
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(onHandsetScreen)) {
        QApplication app(argc, argv);
        SoundChooserTest test;
        return QTest::qExec(&test, argc, argv);
    }
    QCoreApplication app(argc, argv);
    XvfbDisplay display(XvfbDisplay::Lifetime::Stays, handset);
    if (!display.start()) {
        qCritical("%s", qPrintable(display.error()));
        return 1;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QString::fromLatin1(onHandsetScreen), QStringLiteral("1"));
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    run.start(QCoreApplication::applicationFilePath(), app.arguments().mid(1));
    if (!run.waitForFinished(-1) || run.exitStatus() != QProcess::NormalExit)
        return 1;
    return run.exitCode();
}

#include "tst_soundchooser.moc"
