// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "vbasiclistitem.h"

#include "vimagewidget.h"

#include <QAccessible>
#include <QFont>
#include <QEvent>
#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>

namespace {

const QString invertedStyle = QStringLiteral("CommonBasicListItemInverted");

// Metrics of the theme, in pixels.
const qreal margin = 16;
const qreal iconSize = 64;
const qreal titlePixels = 24;
const qreal subtitlePixels = 20;
// Between the title and the subtitle.
const qreal lineGap = 4;
const qreal itemWidth = 480;

struct Palette
{
    QColor background;
    QColor pressed;
    QColor title;
    QColor subtitle;
};

Palette paletteFor(const QString &styleName)
{
    // The inverted look is what the menu uses: light text on a dark panel.
    if (styleName == invertedStyle)
        return {QColor(0x1e, 0x1f, 0x24), QColor(0x2c, 0x5f, 0xb8), QColor(0xff, 0xff, 0xff),
                QColor(0xb4, 0xb8, 0xc0)};
    return {QColor(0xff, 0xff, 0xff), QColor(0xcf, 0xe0, 0xfa), QColor(0x1a, 0x1a, 0x1a),
            QColor(0x5c, 0x5c, 0x5c)};
}

// A screen reader keeps what it was told of the item until told otherwise.
void notifyAccessibility(QObject *item, QAccessible::Event change)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(item, change);
    QAccessible::updateAccessibility(&event);
}

QFont themeFont(qreal pixels, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(int(pixels));
    font.setBold(bold);
    return font;
}

} // namespace

struct VBasicListItem::Private
{
    VBasicListItem::ItemStyle style;
    QString title;
    QString subtitle;
    VImageWidget *image = nullptr;
    bool pressed = false;
    // The key that pressed the item, until it is let go.
    int pressedKey = 0;
    // Focus that came from the keyboard shows; focus the window's activation
    // gave the only item of a menu does not draw a frame round it.
    bool showsFocus = false;

    bool hasIcon() const { return style == IconWithTitle || style == IconWithTitleAndSubtitle; }
    bool hasSubtitle() const { return style == TitleWithSubtitle || style == IconWithTitleAndSubtitle; }

    // The title and, when the style has one, the subtitle below it.
    qreal textBlockHeight(const QFontMetricsF &titleMetrics, const QFontMetricsF &subtitleMetrics) const
    {
        return titleMetrics.height() + (hasSubtitle() ? lineGap + subtitleMetrics.height() : 0);
    }
};

VBasicListItem::VBasicListItem(ItemStyle style, QGraphicsItem *parent)
    : VWidgetController(parent), d(new Private)
{
    d->style = style;
    d->image = new VImageWidget(this);
    d->image->setVisible(d->hasIcon());
    setAcceptedMouseButtons(Qt::LeftButton);
    // Reached and tapped from the keyboard too: Tab, then Space or Return.
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(d->image, &VImageWidget::imageChanged, this, &VBasicListItem::contentChanged);
    connect(this, &VWidgetController::styleNameChanged, this, &VBasicListItem::contentChanged);
    layoutImage();
}

VBasicListItem::~VBasicListItem()
{
    delete d;
}

VBasicListItem::ItemStyle VBasicListItem::itemStyle() const
{
    return d->style;
}

void VBasicListItem::setTitle(const QString &title)
{
    if (title == d->title)
        return;
    d->title = title;
    update();
    notifyAccessibility(this, QAccessible::NameChanged);
    emit contentChanged();
}

QString VBasicListItem::title() const
{
    return d->title;
}

void VBasicListItem::setSubtitle(const QString &subtitle)
{
    if (subtitle == d->subtitle)
        return;
    d->subtitle = subtitle;
    update();
    notifyAccessibility(this, QAccessible::DescriptionChanged);
    emit contentChanged();
}

QString VBasicListItem::subtitle() const
{
    return d->subtitle;
}

VImageWidget *VBasicListItem::imageWidget()
{
    return d->image;
}

void VBasicListItem::click()
{
    emit clicked();
}

void VBasicListItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    d->pressed = true;
    update();
    event->accept();
}

void VBasicListItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    const bool wasPressed = d->pressed;
    d->pressed = false;
    update();
    // A press that slid off the item before release is no tap.
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->pos()))
        emit clicked();
}

namespace {

bool isActivationKey(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select;
}

} // namespace

void VBasicListItem::keyPressEvent(QKeyEvent *event)
{
    if (!isActivationKey(event->key()) || event->modifiers() & ~Qt::KeypadModifier) {
        VWidgetController::keyPressEvent(event);
        return;
    }
    event->accept();
    d->showsFocus = true;
    if (event->isAutoRepeat() || d->pressedKey)
        return;
    // A tap when the key is let go, as a button does: the pressed look shows
    // meanwhile.
    d->pressedKey = event->key();
    d->pressed = true;
    update();
}

void VBasicListItem::keyReleaseEvent(QKeyEvent *event)
{
    if (event->isAutoRepeat() || !d->pressedKey || event->key() != d->pressedKey) {
        VWidgetController::keyReleaseEvent(event);
        return;
    }
    event->accept();
    d->pressedKey = 0;
    d->pressed = false;
    update();
    emit clicked();
}

void VBasicListItem::focusInEvent(QFocusEvent *event)
{
    VWidgetController::focusInEvent(event);
    d->showsFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason
                    || event->reason() == Qt::ShortcutFocusReason;
    update();
    notifyAccessibility(this, QAccessible::Focus);
}

void VBasicListItem::focusOutEvent(QFocusEvent *event)
{
    VWidgetController::focusOutEvent(event);
    d->showsFocus = false;
    // A key held as the focus went is no tap.
    if (d->pressedKey) {
        d->pressedKey = 0;
        d->pressed = false;
    }
    update();
}

void VBasicListItem::resizeEvent(QGraphicsSceneResizeEvent *event)
{
    VWidgetController::resizeEvent(event);
    layoutImage();
}

void VBasicListItem::changeEvent(QEvent *event)
{
    VWidgetController::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) {
        layoutImage();
        update();
        emit contentChanged();
    }
}

void VBasicListItem::layoutImage()
{
    // Right to left the icon leads on the right, and the text follows it leftwards.
    const qreal y = (size().height() - iconSize) / 2;
    const qreal x = layoutDirection() == Qt::RightToLeft ? size().width() - margin - iconSize : margin;
    d->image->setGeometry(QRectF(qMax<qreal>(0, x), qMax<qreal>(0, y), iconSize, iconSize));
}

QSizeF VBasicListItem::sizeHint(Qt::SizeHint which, const QSizeF &constraint) const
{
    if (which == Qt::PreferredSize || which == Qt::MinimumSize) {
        qreal textHeight = d->textBlockHeight(QFontMetricsF(themeFont(titlePixels, true)),
                                              QFontMetricsF(themeFont(subtitlePixels, false)));
        if (d->hasIcon())
            textHeight = qMax(textHeight, iconSize);
        const qreal height = textHeight + 2 * margin;
        return QSizeF(which == Qt::PreferredSize ? itemWidth : 2 * margin + iconSize, height);
    }
    return VWidgetController::sizeHint(which, constraint);
}

void VBasicListItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const Palette palette = paletteFor(styleName());
    const QRectF area = rect();
    painter->fillRect(area, d->pressed ? palette.pressed : palette.background);
    if (d->showsFocus && hasFocus()) {
        // Inside the item, where the menu's edge cannot cut it off.
        painter->save();
        painter->setPen(QPen(palette.pressed.lighter(130), 3));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(area.adjusted(1.5, 1.5, -1.5, -1.5));
        painter->restore();
    }

    const qreal lead = d->hasIcon() ? margin + iconSize + margin : margin;
    const qreal width = qMax<qreal>(0, area.width() - lead - margin);
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    const qreal left = rightToLeft ? margin : lead;
    // In the painter's direction each line is a right-to-left paragraph
    // (a time amid Arabic or Hebrew words keeps its place) and its leading
    // edge is the right one.
    const Qt::Alignment align = Qt::AlignLeading | Qt::AlignVCenter;
    painter->setLayoutDirection(layoutDirection());

    const QFont titleFont = themeFont(titlePixels, true);
    const QFont subtitleFont = themeFont(subtitlePixels, false);
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF subtitleMetrics(subtitleFont);

    qreal y = (area.height() - d->textBlockHeight(titleMetrics, subtitleMetrics)) / 2;

    painter->setFont(titleFont);
    painter->setPen(palette.title);
    painter->drawText(QRectF(left, y, width, titleMetrics.height()), align,
                      titleMetrics.elidedText(d->title, Qt::ElideRight, width));
    if (d->hasSubtitle()) {
        y += titleMetrics.height() + lineGap;
        painter->setFont(subtitleFont);
        painter->setPen(palette.subtitle);
        painter->drawText(QRectF(left, y, width, subtitleMetrics.height()), align,
                          subtitleMetrics.elidedText(d->subtitle, Qt::ElideRight, width));
    }
}
