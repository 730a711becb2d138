// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Menu plug-ins that the host must cope with, one per FAKE_MODE:
// 1 a list item whose tap closes the menu, 2 a plug-in of another
// interface, 3 a plug-in whose initialize() fails.

#include <QObject>
#include <QtPlugin>

#include <vbasiclistitem.h>
#include <vimagewidget.h>
#include <vstatusindicatormenuextensioninterface.h>
#include <vstatusindicatormenuinterface.h>

#if FAKE_MODE == 2

class OtherInterfacePlugin : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.example.OtherInterface/1.0")
};

#else

class FakeMenuPlugin : public QObject, public VStatusIndicatorMenuExtensionInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.velmora.core.VStatusIndicatorMenuExtensionInterface/1.0")
    Q_INTERFACES(VStatusIndicatorMenuExtensionInterface VApplicationExtensionInterface)

public:
    void setStatusIndicatorMenuInterface(VStatusIndicatorMenuInterface &menu) override { m_menu = &menu; }

    bool initialize(const QString &) override
    {
#if FAKE_MODE == 3
        return false;
#else
        m_item = new VBasicListItem(VBasicListItem::IconWithTitleAndSubtitle);
        m_item->setTitle(QStringLiteral("Fake item"));
        m_item->setSubtitle(QStringLiteral("taps: 0"));
        m_item->imageWidget()->setImage(QStringLiteral("icon-m-status-menu-alarm"));
        connect(m_item, &VBasicListItem::clicked, this, [this]() {
            m_item->setSubtitle(QStringLiteral("taps: %1").arg(++m_taps));
            if (m_menu)
                m_menu->closeMenu();
        });
        return true;
#endif
    }

    QGraphicsWidget *widget() override { return m_item; }

private:
    VStatusIndicatorMenuInterface *m_menu = nullptr;
    VBasicListItem *m_item = nullptr;
    int m_taps = 0;
};

#endif

#include "fakeplugin.moc"
