// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VBASICLISTITEM_H
#define VBASICLISTITEM_H

#include "vwidgetcontroller.h"

class VImageWidget;
class QGraphicsSimpleTextItem;

// A list row drawn with the theme's metrics: a title, then a subtitle and an icon as its style
// gives; it looks pressed while the left button or an activation key is held and emits clicked()
// when that press is let go.
class VBasicListItem : public VWidgetController
{
    Q_OBJECT
public:
    // Fixed at construction: values 2 and 3 show the icon widget, 1 and 3 draw the subtitle and
    // report it to screen readers.
    enum ItemStyle {
        SingleTitle = 0,
        TitleWithSubtitle = 1,
        IconWithTitle = 2,
        IconWithTitleAndSubtitle = 3
    };

    explicit VBasicListItem(ItemStyle style = SingleTitle, QGraphicsItem *parent = nullptr);
    ~VBasicListItem() override;

    ItemStyle itemStyle() const;
    void setTitle(const QString &title);
    QString title() const;
    // Kept for every style, but only the styles with a subtitle draw it.
    void setSubtitle(const QString &subtitle);
    QString subtitle() const;
    // The child that shows the icon, owned by the item and hidden for styles without one; its
    // image changes emit contentChanged().
    VImageWidget *imageWidget();

    // Emits clicked() as a tap would.
    void click();

signals:
    void clicked();
    // Title, subtitle, icon or style changed: lets a host follow what is shown.
    void contentChanged();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;
    void resizeEvent(QGraphicsSceneResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Preferred width 480, minimum 96 (two margins and the icon); the height is the text block or
    // the icon, whichever is taller, plus 32.
    QSizeF sizeHint(Qt::SizeHint which, const QSizeF &constraint = QSizeF()) const override;

private:
    void layoutImage();

    struct Private;
    Private *d;
};

#endif
