// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "menuhost.h"

#include <QGuiApplication>
#include <QMetaObject>

#include <QApplication>
#include <QCloseEvent>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsWidget>
#include <QImage>
#include <QPainter>

#include <cstdio>

#include <vbasiclistitem.h>
#include <vimagewidget.h>

namespace {

const qreal panelWidth = 480;
const qreal panelPadding = 8;
const qreal handleArea = 24;

// Backslashes are escaped first so the ones added for quotes and newlines are not doubled again;
// for example a"b gives "a\"b".
QString quoted(QString text)
{
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('"'), QLatin1String("\\\""));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

void printLine(const QString &line)
{
    // The whole line goes out in one write and is flushed, so a pipe reader never waits on stdio
    // buffering.
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// m_scene is declared before m_grip, so it exists when the initializer list adds the grip
// rectangle to it.
MenuHost::MenuHost()
    : m_scene(new QGraphicsScene(this)),
      m_grip(m_scene->addRect(QRectF(), Qt::NoPen, QColor(0x5a, 0x5d, 0x66)))
{
    setScene(m_scene);
    setWindowTitle(QStringLiteral("Status menu"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    m_scene->setBackgroundBrush(QColor(0x10, 0x11, 0x14));
    // The grip is drawn under everything else.
    m_grip->setZValue(-1);
    // With no item yet the panel is only padding plus handle: 8 + 0 + 24 = 32 high.
    layoutPanel();
}

MenuHost::~MenuHost() = default;

void MenuHost::addItem(QGraphicsWidget *item)
{
    // m_item is a QPointer, so listItem() returns null once the widget is destroyed elsewhere.
    m_item = item;
    m_scene->addItem(item);
    if (VBasicListItem *list = listItem())
        connect(list, &VBasicListItem::contentChanged, this, [this]() {
            // One render sets subtitle and icon one after the other: print
            // once it is done, not the half-updated item in between.
            if (!m_printing || m_printQueued)
                return;
            // The flag collapses several contentChanged signals from one pass into a single queued
            // print.
            m_printQueued = true;
            QMetaObject::invokeMethod(this, [this]() {
                m_printQueued = false;
                // Not forced, so a line equal to the last one printed is left out.
                printItem(false);
            }, Qt::QueuedConnection);
        });
    layoutPanel();
}

VBasicListItem *MenuHost::listItem() const
{
    return qobject_cast<VBasicListItem *>(m_item.data());
}

void MenuHost::layoutPanel()
{
    qreal itemHeight = 0;
    if (m_item) {
        // Height comes from the item's preferred size and width is forced to the panel's. For an
        // item 80 high the scene is 480×112, and the 64×6 grip sits at x 208, y 97, centred in the
        // handle area.
        itemHeight = m_item->effectiveSizeHint(Qt::PreferredSize).height();
        m_item->setGeometry(QRectF(0, panelPadding, panelWidth, itemHeight));
    }
    const qreal height = panelPadding + itemHeight + handleArea;
    m_scene->setSceneRect(0, 0, panelWidth, height);

    m_grip->setRect(QRectF(panelWidth / 2 - 32, height - handleArea / 2 - 3, 64, 6));

    // The window is pinned to the scene size, truncated to whole pixels.
    setFixedSize(int(panelWidth), int(height));
}

void MenuHost::showStatusIndicatorMenu()
{
    show();
    // The offscreen platform has no stacking and complains about raise().
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        raise();
}

void MenuHost::closeMenu()
{
    hide();
    printLine(QStringLiteral("menu closed"));
}

void MenuHost::closeEvent(QCloseEvent *event)
{
    // The window manager's close button ends the stand-in host.
    event->accept();
    // Unlike closeMenu(), which only hides, this ends the event loop.
    QCoreApplication::quit();
}

void MenuHost::setPrinting(bool enabled)
{
    m_printing = enabled;
}

void MenuHost::printItem(bool force)
{
    VBasicListItem *list = listItem();
    if (!list)
        return;
    const QString line = QStringLiteral("item title=%1 subtitle=%2 icon=%3")
                             .arg(quoted(list->title()), quoted(list->subtitle()),
                                  quoted(list->imageWidget()->image()));
    // A forced print always writes the line and also refreshes m_lastLine, so later unforced
    // prints compare against it.
    if (!force && line == m_lastLine)
        return;
    m_lastLine = line;
    printLine(line);
}

void MenuHost::tap()
{
    if (VBasicListItem *list = listItem())
        list->click();
}

bool MenuHost::screenshot(const QString &fileName)
{
    const QRectF area = m_scene->sceneRect();
    // The image is the scene rectangle's size, and render maps that rectangle onto it one to one,
    // starting from a transparent fill.
    QImage image(area.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter is scoped so painting ends before the image is saved.
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                               | QPainter::SmoothPixmapTransform);
        m_scene->render(&painter, QRectF(QPointF(), area.size()), area);
    }
    // False when the PNG cannot be written.
    return image.save(fileName, "PNG");
}
