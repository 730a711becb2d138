// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKWINDOW_WINDOWLOOK_H
#define CLOCKWINDOW_WINDOWLOOK_H

#include <QCheckBox>
#include <QColor>
#include <QLabel>

class QPainter;
class QPushButton;
class QStyle;

namespace ClockWindow {

// The window's look, drawn in code: a style sheet keeps its rules, a font and
// a palette for every widget under it, and is slow to polish and paint.
// Fonts, palettes and the style are made once and shared by every part.
// Sizes are for a finger; colours keep at least 4.5:1 contrast.
namespace Look {

const QColor text(0x1f, 0x23, 0x28);
const QColor focus(0x0b, 0x57, 0xd0);
const QColor white(0xff, 0xff, 0xff);
// Secondary texts: the empty list's, an alarm's days and time left.
const QColor quietText(0x42, 0x4a, 0x53);
// What an empty field shows until something is typed: quieter than typed
// text (5.3:1 on white).
const QColor placeholderText(0x64, 0x6c, 0x75);
// Disabled buttons, and every text of an alarm that is off.
const QColor disabledText(0x57, 0x60, 0x6a);

enum class Button {
    Plain,
    // The page's main action: blue, bold.
    Primary,
    // Deletes: red text.
    Destructive,
};

// One for the application, gone with it.
QStyle *style();

void setHeading(QLabel *label);
void setButton(QPushButton *button, Button kind = Button::Plain);
// A line edit, spin box or time edit.
void setField(QWidget *field);
// The text of the empty and the unavailable list.
void setQuietText(QLabel *label);
// A frame that shows where the keyboard is, drawn inside rect.
void paintFocus(QPainter &painter, const QRect &rect, qreal radius, const QColor &colour = focus);

} // namespace Look

// A check box a finger can hit, framed while it has the keyboard.
class FramedCheckBox : public QCheckBox
{
public:
    explicit FramedCheckBox(const QString &text, QWidget *parent = nullptr, qreal frameRadius = 0);
    // The tick and the indicator's outline in the editor's colours.
    void setTickColours();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_frameRadius;
};

// A problem said in a red box; to a screen reader an alert, announced when
// it is said.
class NoteLabel : public QLabel
{
public:
    explicit NoteLabel(QWidget *parent = nullptr);
    // Shows the text (its accessible description too) and announces it;
    // hides the label for no text.
    void say(const QString &text);

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace ClockWindow

#endif
