// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "alarmrow.h"

#include "alarmtext.h"
#include "windowlook.h"
#include "wrappedtext.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QtMath>

namespace ClockWindow {

namespace {

// The rows' fonts are made once and shared by every row. Colours keep at
// least 4.5:1 contrast on the row's white.
const QColor rowBorder(0xd0, 0xd7, 0xde);

struct RowLook
{
    QFont time;
    QFont title;
};

const RowLook &rowLook()
{
    static const RowLook look = [] {
        RowLook made;
        made.time.setPixelSize(28);
        made.time.setWeight(QFont::DemiBold);
        made.title.setPixelSize(18);
        return made;
    }();
    return look;
}

// The row's inner margins and the gaps between its parts.
const QMargins rowMargins(16, 10, 16, 10);
constexpr int partGap = 6;
constexpr int lineGap = 2;
constexpr int rowMinimumHeight = 72;
// Laid out as a word-wrapped label lays out its text: at word boundaries,
// and inside a word too long for the line, as the ringing window's title.
using ClockRing::layOutWrapped;
using ClockRing::wrappedHeight;

} // namespace

AlarmRow::AlarmRow(const AlarmText &text, QWidget *parent)
    : QAbstractButton(parent)
    , m_text(text)
{
    setObjectName(QStringLiteral("alarmRow"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // As tall as its texts at the width it is given: a fixed height would
    // be the hint's, measured at a width the row may not have, and a narrow
    // list would cut the row's lines and leave gaps between the rows.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The switch's frame follows the card's corners.
    m_toggle = new FramedCheckBox(QString(), this, 8);
    m_toggle->setObjectName(QStringLiteral("alarmSwitch"));
    // Toggled, not clicked: a screen reader's toggle action changes the
    // state without a click. The row's own updates block the signal.
    connect(m_toggle, &QCheckBox::toggled, this, &AlarmRow::switched);
}

void AlarmRow::setAlarm(const Clock::ZtAlarmEvent &alarm)
{
    m_alarm = alarm;
    updateTexts();
}

void AlarmRow::setAlarm(const Clock::ZtAlarmEvent &alarm, const QString &stateText)
{
    m_alarm = alarm;
    m_stateText = stateText;
    updateTexts();
}

void AlarmRow::updateTimeLeft()
{
    updateTexts();
}

void AlarmRow::updateTimeLeft(const QString &stateText)
{
    m_stateText = stateText;
    updateTexts();
}

void AlarmRow::setStateText(const QString &text)
{
    if (text == m_stateText)
        return;
    m_stateText = text;
    updateTexts();
}

void AlarmRow::updateTexts()
{
    m_timeText = m_text.time(m_alarm.getAlarmTime());
    m_titleText = AlarmText::title(m_alarm);
    m_daysText = m_text.days(m_alarm.getRecurrence());
    QString left = m_alarm.isEnabled() ? m_text.timeLeft(m_alarm) : QString();
    if (!m_stateText.isEmpty())
        left = left.isEmpty() ? m_stateText : m_stateText + QLatin1Char('\n') + left;
    m_leftText = left;
    {
        const QSignalBlocker quiet(m_toggle);
        m_toggle->setChecked(m_alarm.isEnabled());
    }
    // A switched-off alarm's texts are grey.
    m_off = !m_alarm.isEnabled();
    m_placesWidth = -1;
    QString summary = m_text.summary(m_alarm);
    if (!m_stateText.isEmpty())
        summary += qtTrId("qtn_cloc_list_separator") + m_stateText;
    setAccessibleName(summary);
    //% "Opens the alarm for changes"
    setAccessibleDescription(qtTrId("qtn_cloc_row_description"));
    // With its title, so that two alarms at one time are told apart.
    const QString which =
        m_titleText.isEmpty() ? m_timeText : m_timeText + qtTrId("qtn_cloc_list_separator") + m_titleText;
    //% "Alarm %1 on"
    m_toggle->setAccessibleName(qtTrId("qtn_cloc_switch_alarm").arg(which));
    setToolTip(summary);
    updateGeometry();
    placeToggle();
    update();
}

QList<QColor> AlarmRow::textColours() const
{
    if (m_off)
        return {Look::disabledText, Look::disabledText, Look::disabledText};
    const QColor main = palette().color(QPalette::WindowText);
    return {main, main, Look::quietText};
}

const AlarmRow::Places &AlarmRow::places(int width) const
{
    if (width == m_placesWidth)
        return m_places;
    m_placesWidth = width;
    Places &at = m_places;
    at = Places();
    const QFontMetrics timeMetrics(rowLook().time);
    const QFontMetrics titleMetrics(rowLook().title);
    const QFontMetrics textMetrics(font());
    // As a layout would size it: its hint, grown to its minimum (a finger's height).
    const QSize toggle = m_toggle->sizeHint().expandedTo(m_toggle->minimumSize());
    const int textWidth = qMax(1, width - rowMargins.left() - rowMargins.right() - partGap - toggle.width());
    const int x = rowMargins.left();
    int y = rowMargins.top();
    // The time and the title stand on one baseline; a long title wraps
    // beside the time.
    // Rounded up and a pixel more: the time never wraps.
    const int timeWidth = qCeil(QFontMetricsF(rowLook().time).horizontalAdvance(m_timeText)) + 1;
    const int titleWidth = qMax(1, textWidth - timeWidth - partGap);
    const int baseline = qMax(timeMetrics.ascent(), titleMetrics.ascent());
    at.time = QRect(x, y + baseline - timeMetrics.ascent(), timeWidth, timeMetrics.height());
    at.title = QRect(x + timeWidth + partGap, y + baseline - titleMetrics.ascent(), titleWidth,
                     qMax(titleMetrics.height(), wrappedHeight(rowLook().title, titleWidth, m_titleText)));
    y = qMax(at.time.bottom(), at.title.bottom()) + 1 + lineGap;
    at.days = QRect(x, y, textWidth, qMax(textMetrics.height(), wrappedHeight(font(), textWidth, m_daysText)));
    y = at.days.bottom() + 1;
    if (!m_leftText.isEmpty()) {
        y += lineGap;
        at.left = QRect(x, y, textWidth, wrappedHeight(font(), textWidth, m_leftText));
        y = at.left.bottom() + 1;
    }
    at.height = qMax(qMax(rowMinimumHeight, y + rowMargins.bottom()),
                     toggle.height() + rowMargins.top() + rowMargins.bottom());
    at.toggle = QRect(x + textWidth + partGap, (at.height - toggle.height()) / 2, toggle.width(), toggle.height());
    return at;
}

void AlarmRow::placeToggle()
{
    // Centred in the height the row was given, which may be more than it asked for.
    QRect place = places(width()).toggle;
    place.moveTop((height() - place.height()) / 2);
    m_toggle->setGeometry(QStyle::visualRect(layoutDirection(), rect(), place));
}

int AlarmRow::heightForWidth(int width) const
{
    return places(width).height;
}

void AlarmRow::keyPressEvent(QKeyEvent *event)
{
    // Enter opens the alarm as Space does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

QSize AlarmRow::sizeHint() const
{
    // Any width will do: the list gives the rows its own width and lays
    // them out by heightForWidth() at it.
    constexpr int usualWidth = 400;
    return QSize(usualWidth, heightForWidth(usualWidth));
}

QSize AlarmRow::minimumSizeHint() const
{
    return QSize(rowMargins.left() + rowMargins.right() + partGap + places(0).toggle.width() + 120,
                 rowMinimumHeight);
}

void AlarmRow::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    placeToggle();
}

void AlarmRow::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange
        || event->type() == QEvent::StyleChange) {
        m_placesWidth = -1;
        updateGeometry();
        placeToggle();
    }
}

void AlarmRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(rowBorder, 1));
    painter.setBrush(isDown() ? palette().color(QPalette::Midlight) : Look::white);
    painter.drawRoundedRect(card, 8, 8);
    if (hasFocus())
        Look::paintFocus(painter, rect(), 8);

    const Places &at = places(width());
    const QList<QColor> colours = textColours();
    const Qt::LayoutDirection direction = layoutDirection();
    const auto draw = [&](const QRect &place, const QFont &font, const QColor &colour, const QString &text) {
        if (text.isEmpty())
            return;
        const QRect where = QStyle::visualRect(direction, rect(), place);
        painter.setPen(colour);
        layOutWrapped(font, where.width(), text, direction)->draw(&painter, where.topLeft());
    };
    draw(at.time, rowLook().time, colours.at(0), m_timeText);
    draw(at.title, rowLook().title, colours.at(1), m_titleText);
    draw(at.days, font(), colours.at(2), m_daysText);
    draw(at.left, font(), colours.at(2), m_leftText);
}

} // namespace ClockWindow
