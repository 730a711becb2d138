// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "wrappedtext.h"

#include <QPainter>
#include <QStyle>
#include <QTextOption>
#include <QtMath>

namespace ClockRing {

namespace {

// The width a label would like before it wraps, in average characters: a
// long title goes on a few lines rather than on one as wide as a screen.
constexpr int preferredCharacters = 40;

} // namespace

std::unique_ptr<QTextLayout> layOutWrapped(const QFont &font, int width, const QString &text,
                                           Qt::LayoutDirection direction, Qt::Alignment alignment)
{
    QString lines = text;
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    std::unique_ptr<QTextLayout> layout(new QTextLayout(lines, font));
    QTextOption option(QStyle::visualAlignment(direction, alignment & Qt::AlignHorizontal_Mask));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(direction);
    layout->setTextOption(option);
    layout->beginLayout();
    qreal y = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(qMax(1, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    return layout;
}

int wrappedHeight(const QFont &font, int width, const QString &text)
{
    return qCeil(layOutWrapped(font, width, text, Qt::LeftToRight)->boundingRect().height());
}

WrappedLabel::WrappedLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    // Sets the size policy's height for width, which the layouts ask for.
    setWordWrap(true);
}

int WrappedLabel::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const int lines = text().isEmpty() ? fontMetrics().height()
                                       : wrappedHeight(font(), width - margins.left() - margins.right(), text());
    return lines + margins.top() + margins.bottom();
}

QSize WrappedLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const int oneLine = qCeil(QFontMetricsF(font()).horizontalAdvance(text())) + 1;
    const int width = qMin(oneLine, preferredCharacters * fontMetrics().averageCharWidth())
        + margins.left() + margins.right();
    return QSize(width, heightForWidth(width));
}

QSize WrappedLabel::minimumSizeHint() const
{
    // Any width: the text goes on more lines.
    const QMargins margins = contentsMargins();
    return QSize(fontMetrics().averageCharWidth() + margins.left() + margins.right(),
                 fontMetrics().height() + margins.top() + margins.bottom());
}

void WrappedLabel::paintEvent(QPaintEvent *)
{
    const QRect area = contentsRect();
    const std::unique_ptr<QTextLayout> lines = layOutWrapped(font(), area.width(), text(), layoutDirection(), alignment());
    const int height = qCeil(lines->boundingRect().height());
    int top = area.top();
    // Given more height than the lines take, they stand where the
    // alignment puts them; given less, the first ones are shown.
    if (height < area.height()) {
        if (alignment() & Qt::AlignVCenter)
            top += (area.height() - height) / 2;
        else if (alignment() & Qt::AlignBottom)
            top += area.height() - height;
    }
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    lines->draw(&painter, QPointF(area.left(), top));
}

} // namespace ClockRing
