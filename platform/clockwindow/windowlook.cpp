// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "windowlook.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOption>

namespace ClockWindow {

namespace {

// Face of the plain and destructive buttons; the primary button takes Look::focus as its face
// instead.
const QColor buttonFace(0xe8, 0xec, 0xf0);
// Border of unfocused fields and spin boxes, and the Mid line of plain and destructive buttons.
const QColor border(0x6e, 0x77, 0x81);
// Mid line of disabled plain and destructive buttons; the primary button keeps Look::focus when
// disabled.
const QColor disabledBorder(0xaf, 0xb8, 0xc1);
// Used for both enabled and disabled text of destructive buttons, so a disabled delete button
// keeps its red.
const QColor destructiveText(0xa4, 0x0e, 0x26);
// The note colours are used only by NoteLabel: the border and fill in paintEvent, the text through
// the note palette.
const QColor noteBackground(0xff, 0xf1, 0xf0);
const QColor noteText(0x82, 0x07, 0x1e);
const QColor noteBorder(0xcf, 0x22, 0x2e);

// Height of the content area; the border is added on top, so buttons and fields reach 44 + 2 * 1 =
// 46 pixels.
constexpr int fingerHeight = 44;
constexpr int borderWidth = 1;
// A focused frame is 3 pixels against 1, but sizes are computed with borderWidth only, so the
// thicker frame grows inward and the widget never changes size.
constexpr int focusWidth = 3;
constexpr qreal buttonRadius = 8;
constexpr int buttonPadding = 16;
constexpr qreal fieldRadius = 6;
constexpr int fieldPadding = 6;
constexpr int notePadding = 8;

// Frame widths for painting and content rects: 3 with focus, else 1.
int frameWidth(const QStyleOption *option)
{
    return option->state & QStyle::State_HasFocus ? focusWidth : borderWidth;
}

// A box with a border of width inside rect, its corners rounded.
void paintBox(QPainter *painter, const QRect &rect, int width, qreal radius, const QColor &line, const QColor &fill)
{
    // save() and restore() keep the pen, brush and antialiasing from leaking into what the caller
    // paints next.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(line);
    // The line colour fills the whole rounded rect, then the fill is laid over it inset by width;
    // the border is the ring left between. The inner radius shrinks by the same width so the
    // curves stay parallel: radius 8 with a 3-pixel focus frame gives 5.
    painter->drawRoundedRect(rect, radius, radius);
    painter->setBrush(fill);
    const qreal inner = qMax<qreal>(0, radius - width);
    painter->drawRoundedRect(rect.adjusted(width, width, -width, -width), inner, inner);
    painter->restore();
}

// A null widget is not a field: a line-edit panel then paints nothing and its sizes come from the
// base style.
bool isField(const QWidget *widget)
{
    // The line edit inside a spin box is drawn with the spin box.
    return widget && !qobject_cast<const QAbstractSpinBox *>(widget->parentWidget());
}

// Buttons draw from their palette: Button is the face, ButtonText the text,
// Mid the border and Highlight the focus frame (a button selects no text).
class WindowStyle : public QProxyStyle
{
public:
    // Sets the square check box indicator to 28 pixels with 8 pixels to its text; sizeFromContents
    // adds both for a check box.
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
            return 28;
        case PM_CheckBoxLabelSpacing:
            return 8;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        switch (element) {
        // Suppressed for every widget under this style; FramedCheckBox and the parts' own frames
        // are the only focus marks.
        case PE_FrameFocusRect:
            // The parts draw their own, stronger focus frames.
            return;
        case PE_PanelLineEdit:
            // A line edit inside a spin box paints nothing here; drawComplexControl paints the
            // spin box's box instead.
            if (isField(widget))
                paintBox(painter, option->rect, frameWidth(option), fieldRadius,
                         option->state & State_HasFocus ? Look::focus : border, option->palette.color(QPalette::Base));
            return;
        // The panel already draws the border, so the separate frame is skipped.
        case PE_FrameLineEdit:
            return;
        default:
            QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
        // Only a push button with a button option is drawn here; everything else goes to the base
        // style.
        if (element != CE_PushButton || !button) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const QPalette &colours = option->palette;
        const int width = frameWidth(option);
        paintBox(painter, option->rect, width, buttonRadius,
                 colours.color(option->state & State_HasFocus ? QPalette::Highlight : QPalette::Mid),
                 colours.color(QPalette::Button));
        // A copy, so the caller's option keeps its rect. Only the label is drawn by the base
        // style, not its bevel, so the box painted above is the whole face. Example: a focused
        // 100x46 button insets by 3 + 16 = 19 on each side and 3 above and below, leaving a 62x40
        // label rect.
        QStyleOptionButton label(*button);
        label.rect = option->rect.adjusted(width + buttonPadding, width, -width - buttonPadding, -width);
        QProxyStyle::drawControl(CE_PushButtonLabel, &label, painter, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        // Only the frame is painted; with no arrows drawn, subControlRect gives them no space
        // either.
        if (control != CC_SpinBox) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        // Steps come from the keys and the wheel; the field draws no buttons.
        paintBox(painter, option->rect, frameWidth(option), fieldRadius,
                 option->state & State_HasFocus ? Look::focus : border, option->palette.color(QPalette::Base));
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                         const QWidget *widget) const override
    {
        if (control != CC_SpinBox)
            return QProxyStyle::subControlRect(control, option, part, widget);
        // Parts other than the frame and edit field get an empty rect, so the arrows take no room
        // and no clicks.
        switch (part) {
        case SC_SpinBoxFrame:
            return option->rect;
        case SC_SpinBoxEditField:
            // Uses borderWidth whatever the focus, so the edit field keeps its place when focus
            // comes and goes.
            return option->rect.adjusted(borderWidth + fieldPadding, borderWidth, -borderWidth - fieldPadding, -borderWidth);
        default:
            return QRect();
        }
    }

    QRect subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const override
    {
        // Covers only a line edit that is not inside a spin box; the spin box places its editor
        // through subControlRect.
        if (element != SE_LineEditContents || !isField(widget))
            return QProxyStyle::subElementRect(element, option, widget);
        const int width = frameWidth(option);
        // Example: with focus the text is inset by 3 + 6 = 9 at the sides and 3 above and below;
        // without, by 7 and 1.
        return option->rect.adjusted(width + fieldPadding, width, -width - fieldPadding, -width);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contents,
                           const QWidget *widget) const override
    {
        switch (type) {
        // Example: contents of 30x20 grow to 64x22, then are raised to the floor of 78x46 (44 plus
        // 34 across, 44 plus 2 down).
        case CT_PushButton:
            return QSize(contents.width() + 2 * (borderWidth + buttonPadding), contents.height() + 2 * borderWidth)
                .expandedTo(QSize(fingerHeight, fingerHeight) + QSize(2 * (borderWidth + buttonPadding), 2 * borderWidth));
        case CT_LineEdit:
            if (!isField(widget))
                break;
            Q_FALLTHROUGH();
        case CT_SpinBox:
            // Width grows by 2 * (1 + 6) = 14; height is at least 44 before the 2 pixels of
            // border.
            return QSize(contents.width() + 2 * (borderWidth + fieldPadding),
                         qMax(contents.height(), fingerHeight) + 2 * borderWidth);
        case CT_CheckBox:
            // The indicator, the spacing and the text, no more: as wide as the
            // days' row was under the style sheet.
            if (const auto *box = qstyleoption_cast<const QStyleOptionButton *>(option)) {
                if (!box->text.isEmpty()) {
                    // Example: text 60 pixels wide gives 60 + 28 + 8 = 96. A box with no text, or
                    // with another option type, falls through to the base style.
                    return QSize(contents.width() + pixelMetric(PM_IndicatorWidth, option, widget)
                                     + pixelMetric(PM_CheckBoxLabelSpacing, option, widget),
                                 qMax(contents.height(), pixelMetric(PM_IndicatorHeight, option, widget)));
                }
            }
            break;
        default:
            break;
        }
        return QProxyStyle::sizeFromContents(type, option, contents, widget);
    }
};

// The one set of fonts, palettes and style, built on first use and handed out by reference.
struct Looks
{
    WindowStyle *style;
    QFont heading;
    QFont field;
    QFont primary;
    QPalette plain;
    QPalette primaryColours;
    QPalette destructive;
    QPalette fieldColours;
    QPalette quiet;
    QPalette note;
    QPalette checkBox;
};

// Sets just the roles the style's button drawing reads. The colours given without a group apply to
// every group, so a disabled button keeps its face and focus line, and only its text and border
// change.
QPalette buttonPalette(const QColor &face, const QColor &text, const QColor &line, const QColor &focusLine,
                       const QColor &disabledTextColour, const QColor &disabledLine)
{
    QPalette colours;
    colours.setColor(QPalette::Button, face);
    colours.setColor(QPalette::ButtonText, text);
    colours.setColor(QPalette::Mid, line);
    colours.setColor(QPalette::Highlight, focusLine);
    colours.setColor(QPalette::Disabled, QPalette::ButtonText, disabledTextColour);
    colours.setColor(QPalette::Disabled, QPalette::Mid, disabledLine);
    return colours;
}

const Looks &looks()
{
    // A function-local static, so it is built once on the first call and never rebuilt.
    static const Looks made = [] {
        Looks looks;
        looks.style = new WindowStyle;
        // Gone with the application, after every window.
        looks.style->setParent(QCoreApplication::instance());
        looks.heading.setPixelSize(24);
        looks.heading.setWeight(QFont::DemiBold);
        looks.field.setPixelSize(18);
        looks.primary.setWeight(QFont::DemiBold);
        looks.plain = buttonPalette(buttonFace, Look::text, border, Look::focus, Look::disabledText, disabledBorder);
        looks.primaryColours = buttonPalette(Look::focus, Look::white, Look::focus, Look::text, Look::white, Look::focus);
        looks.destructive =
            buttonPalette(buttonFace, destructiveText, border, Look::focus, destructiveText, disabledBorder);
        looks.fieldColours.setColor(QPalette::Base, Look::white);
        looks.fieldColours.setColor(QPalette::Text, Look::text);
        // A placeholder as dark as text would read as typed.
        looks.fieldColours.setColor(QPalette::PlaceholderText, Look::placeholderText);
        looks.quiet.setColor(QPalette::WindowText, Look::quietText);
        looks.note.setColor(QPalette::WindowText, noteText);
        // The base style draws the tick in the text colour and the
        // indicator's outline from the desktop's window colour.
        looks.checkBox.setColor(QPalette::Text, Look::text);
        // Copied when the looks are first built; a later change to the application palette does
        // not reach check boxes.
        looks.checkBox.setColor(QPalette::Window, QGuiApplication::palette().color(QPalette::Window));
        return looks;
    }();
    return made;
}

// Half an x in from the side, as a framed label's text is.
void indentText(QLabel *label)
{
    // Integer division rounds down: an x 11 pixels wide gives an indent of 5.
    label->setIndent(label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2);
}

} // namespace

namespace Look {

QStyle *style()
{
    return looks().style;
}

void setHeading(QLabel *label)
{
    label->setFont(looks().heading);
    // Four pixels above and below the heading text.
    label->setContentsMargins(0, 4, 0, 4);
    indentText(label);
}

void setButton(QPushButton *button, Button kind)
{
    // Every styled widget shares the one style; setStyle does not hand it ownership.
    button->setStyle(style());
    // A long text is cut rather than widening the page.
    button->setMinimumSize(fingerHeight + 2 * (borderWidth + buttonPadding), fingerHeight + 2 * borderWidth);
    switch (kind) {
    // A plain button gets no font, so it keeps the one it inherits; only the primary button is
    // bold.
    case Button::Plain:
        button->setPalette(looks().plain);
        break;
    case Button::Primary:
        button->setPalette(looks().primaryColours);
        button->setFont(looks().primary);
        break;
    case Button::Destructive:
        button->setPalette(looks().destructive);
        break;
    }
}

void setField(QWidget *field)
{
    field->setStyle(style());
    field->setFont(looks().field);
    field->setPalette(looks().fieldColours);
    // 46 pixels: the finger height and a border on either side.
    field->setMinimumHeight(fingerHeight + 2 * borderWidth);
}

void setQuietText(QLabel *label)
{
    label->setFont(looks().field);
    label->setPalette(looks().quiet);
}

void paintFocus(QPainter &painter, const QRect &rect, qreal radius, const QColor &colour)
{
    // Saved and restored, so the caller's painter settings survive.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, focusWidth));
    painter.setBrush(Qt::NoBrush);
    // A 3-pixel pen is centred on its path; drawing on a rect inset by 1.5 puts the stroke exactly
    // over the outer 3 pixels of rect, so nothing falls outside it. A radius of 0 gives square
    // corners.
    const QRectF inside = QRectF(rect).adjusted(1.5, 1.5, -1.5, -1.5);
    if (radius > 0)
        painter.drawRoundedRect(inside, radius, radius);
    else
        painter.drawRect(inside);
    painter.restore();
}

} // namespace Look

FramedCheckBox::FramedCheckBox(const QString &text, QWidget *parent, qreal frameRadius)
    : QCheckBox(text, parent)
    , m_frameRadius(frameRadius)
{
    setStyle(Look::style());
    // 44, without the 2 border pixels fields and buttons add.
    setMinimumHeight(fingerHeight);
}

void FramedCheckBox::setTickColours()
{
    // Kept apart from the constructor, so only boxes that call it take the editor's tick and
    // outline colours.
    setPalette(looks().checkBox);
}

void FramedCheckBox::paintEvent(QPaintEvent *event)
{
    // The base box is drawn first so the focus frame lies over it.
    QCheckBox::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        Look::paintFocus(painter, rect(), m_frameRadius);
    }
}

namespace {

// A label reads as static text, which a screen reader passes over when it
// appears: a note is an alert, which it says.
class NoteAccessible : public QAccessibleWidget
{
public:
    // Reports the widget in the AlertMessage role, so a screen reader treats the note as an alert.
    explicit NoteAccessible(QWidget *note)
        : QAccessibleWidget(note, QAccessible::AlertMessage)
    {
    }
};

QAccessibleInterface *noteAccessible(const QString &, QObject *object)
{
    // Qt asks the factory about every object; null for anything that is not a NoteLabel leaves the
    // default interface in place.
    auto *note = dynamic_cast<NoteLabel *>(object);
    return note ? new NoteAccessible(note) : nullptr;
}

} // namespace

NoteLabel::NoteLabel(QWidget *parent)
    : QLabel(parent)
{
    // A static initialised by a comma expression, so the factory is installed exactly once per
    // process, when the first note is made.
    static const bool accessible = (QAccessible::installFactory(noteAccessible), true);
    Q_UNUSED(accessible)
    setPalette(looks().note);
    // 1 + 8 = 9 pixels on each side, so the text clears the border paintEvent draws.
    const int inset = borderWidth + notePadding;
    setContentsMargins(inset, inset, inset, inset);
    indentText(this);
}

void NoteLabel::say(const QString &text)
{
    setText(text);
    setAccessibleDescription(text);
    // No text hides the label and raises no alert; the same text said twice alerts twice.
    setVisible(!text.isEmpty());
    if (!text.isEmpty()) {
        QAccessibleEvent alert(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

void NoteLabel::changeEvent(QEvent *event)
{
    // The base class runs first, so fontMetrics already reports the new font when the indent is
    // worked out.
    QLabel::changeEvent(event);
    // The page that holds the label may give it its font after it is made.
    if (event->type() == QEvent::FontChange)
        indentText(this);
}

void NoteLabel::paintEvent(QPaintEvent *event)
{
    {
        // The painter is scoped to end before QLabel paints with its own; the box goes first so
        // the text lies on top.
        QPainter painter(this);
        paintBox(&painter, rect(), borderWidth, fieldRadius, noteBorder, noteBackground);
    }
    QLabel::paintEvent(event);
}

} // namespace ClockWindow
