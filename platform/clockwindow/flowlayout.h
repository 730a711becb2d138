// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKWINDOW_FLOWLAYOUT_H
#define CLOCKWINDOW_FLOWLAYOUT_H

#include <QLayout>
#include <QList>

namespace ClockWindow {

// Items side by side at their preferred sizes, going on to the next line
// where the width ends: a row of buttons or days that a long translation
// or a narrow window would otherwise cut off or widen. Lines run in the
// widget's direction, right to left in Arabic and Hebrew.
class FlowLayout : public QLayout
{
public:
    explicit FlowLayout(QWidget *parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Places the items in rect (or only measures, with apply false) and
    // returns the height they take.
    int arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
};

} // namespace ClockWindow

#endif
