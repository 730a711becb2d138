// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VWIDGETCONTROLLER_H
#define VWIDGETCONTROLLER_H

#include <QGraphicsWidget>
#include <QString>

// Base of the framework's widgets: carries the theme style name.
class VWidgetController : public QGraphicsWidget
{
    Q_OBJECT
public:
    explicit VWidgetController(QGraphicsItem *parent = nullptr);
    ~VWidgetController() override;

    void setStyleName(const QString &name);
    QString styleName() const;

signals:
    void styleNameChanged(const QString &name);

private:
    QString m_styleName;
};

#endif
