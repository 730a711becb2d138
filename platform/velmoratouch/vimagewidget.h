// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VIMAGEWIDGET_H
#define VIMAGEWIDGET_H

#include <QGraphicsWidget>
#include <QString>

#include <memory>

class QSvgRenderer;

// Shows one icon of the theme by its logical ID.
class VImageWidget : public QGraphicsWidget
{
    Q_OBJECT
public:
    explicit VImageWidget(QGraphicsItem *parent = nullptr);
    ~VImageWidget() override;

    void setImage(const QString &id);
    QString image() const;
    // True when the theme has an icon of that ID.
    static bool hasThemeIcon(const QString &id);
    // What the theme's icon of that ID shows, in words of the current
    // language, for people who cannot see it; empty when the theme has none.
    static QString themeIconDescription(const QString &id);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;

signals:
    void imageChanged(const QString &id);

private:
    QString m_id;
    // The icon parsed once per ID; none for an empty ID.
    std::unique_ptr<QSvgRenderer> m_renderer;
};

#endif
