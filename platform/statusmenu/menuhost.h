// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef MENUHOST_H
#define MENUHOST_H

#include <QGraphicsView>
#include <QPointer>
#include <QString>

#include <vstatusindicatormenuinterface.h>

class QGraphicsRectItem;
class QGraphicsScene;
class QGraphicsWidget;
class VBasicListItem;

// The status indicator menu: a small dark panel that shows the items its
// plug-ins hand over. Closing the menu hides the window; the host itself
// goes on running, as the real one does.
class MenuHost : public QGraphicsView, public VStatusIndicatorMenuInterface
{
    Q_OBJECT
public:
    MenuHost();
    ~MenuHost() override;

    // Takes over the plug-in's widget and shows it in the panel.
    void addItem(QGraphicsWidget *item);
    VBasicListItem *listItem() const;

    void showStatusIndicatorMenu() override;
    void closeMenu() override;

    // Follow the item: print its line now and on every change of it.
    void setPrinting(bool enabled);
    void printItem(bool force = true);
    void tap();
    bool screenshot(const QString &fileName);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void layoutPanel();

    QGraphicsScene *m_scene;
    // The grip at the bottom of the panel; the scene owns it.
    QGraphicsRectItem *m_grip;
    QPointer<QGraphicsWidget> m_item;
    bool m_printing = false;
    bool m_printQueued = false;
    QString m_lastLine;
};

// Writes one line to stdout at once, so that a reader on a pipe sees it.
void printLine(const QString &line);

#endif
