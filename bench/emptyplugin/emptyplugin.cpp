// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// A menu plug-in that shows one fixed list item and does nothing else.

#include <QObject>
#include <QtPlugin>

#include <vbasiclistitem.h>
#include <vimagewidget.h>
#include <vstatusindicatormenuextensioninterface.h>
#include <vstatusindicatormenuinterface.h>

// A menu extension that builds one list item with a fixed icon, title and subtitle and hands it
// out through widget(); it keeps no other state.
class EmptyMenuPlugin : public QObject, public VStatusIndicatorMenuExtensionInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.velmora.core.VStatusIndicatorMenuExtensionInterface/1.0")
    Q_INTERFACES(VStatusIndicatorMenuExtensionInterface VApplicationExtensionInterface)

public:
    // The menu interface is not kept, so nothing here calls back into the menu.
    void setStatusIndicatorMenuInterface(VStatusIndicatorMenuInterface &) override {}

    // The argument is not read, and the method always reports success.
    bool initialize(const QString &) override
    {
        m_item = new VBasicListItem(VBasicListItem::IconWithTitleAndSubtitle);
        m_item->setTitle(QStringLiteral("Empty"));
        m_item->setSubtitle(QStringLiteral("nothing"));
        m_item->imageWidget()->setImage(QStringLiteral("icon-m-status-menu-alarm"));
        return true;
    }

    // Returns nullptr until initialize has run.
    QGraphicsWidget *widget() override { return m_item; }

private:
    VBasicListItem *m_item = nullptr;
};

#include "emptyplugin.moc"
