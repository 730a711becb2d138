// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "vimagewidget.h"

#include <QAccessible>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace {

QString themeIconPath(const QString &id)
{
    return QStringLiteral(":/velmoratouch/icons/") + id + QStringLiteral(".svg");
}

// The theme's icons with their descriptions.
struct IconDescription
{
    const char *id;
    const char *messageId;
};

const IconDescription iconDescriptions[] = {
    //% "Alarm"
    {"icon-m-status-menu-alarm", QT_TRID_NOOP("qtn_comm_icon_alarm")},
    //% "Alarm off"
    {"icon-m-status-menu-alarm-mute", QT_TRID_NOOP("qtn_comm_icon_alarm_mute")},
};

} // namespace

VImageWidget::VImageWidget(QGraphicsItem *parent)
    : QGraphicsWidget(parent)
{
    // Medium theme icons ("icon-m-...") are drawn for 64 x 64.
    setPreferredSize(64, 64);
    setMinimumSize(16, 16);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A tap on the icon is a tap on the item that holds it.
    setAcceptedMouseButtons(Qt::NoButton);
}

VImageWidget::~VImageWidget() = default;

void VImageWidget::setImage(const QString &id)
{
    if (id == m_id)
        return;
    m_id = id;
    m_renderer.reset(id.isEmpty() ? nullptr : new QSvgRenderer(themeIconPath(id)));
    update();
    if (QAccessible::isActive()) {
        QAccessibleEvent nameChanged(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&nameChanged);
    }
    emit imageChanged(id);
}

QString VImageWidget::image() const
{
    return m_id;
}

bool VImageWidget::hasThemeIcon(const QString &id)
{
    return !id.isEmpty() && QFile::exists(themeIconPath(id));
}

QString VImageWidget::themeIconDescription(const QString &id)
{
    for (const IconDescription &icon : iconDescriptions) {
        if (id == QLatin1String(icon.id))
            return qtTrId(icon.messageId);
    }
    return QString();
}

void VImageWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_renderer || !m_renderer->isValid())
        return;
    // Keep the icon's aspect ratio and centre it in whatever room we got.
    QSizeF size = m_renderer->defaultSize();
    size.scale(rect().size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(rect().center());
    m_renderer->render(painter, target);
}
