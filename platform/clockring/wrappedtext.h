// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKRING_WRAPPEDTEXT_H
#define CLOCKRING_WRAPPEDTEXT_H

#include <QLabel>
#include <QTextLayout>

#include <memory>

namespace ClockRing {

// A text laid out in lines of the width given: at word boundaries, and inside
// a word too long for the line (a title may be one long link), so that no
// line is ever wider. Lines start at the y of 0; `alignment` is taken as the
// direction shows it (left is the start).
std::unique_ptr<QTextLayout> layOutWrapped(const QFont &font, int width, const QString &text,
                                           Qt::LayoutDirection direction, Qt::Alignment alignment = Qt::AlignLeft);
// The height of those lines, rounded up.
int wrappedHeight(const QFont &font, int width, const QString &text);

// A label of plain text that wraps as layOutWrapped() does and asks for the
// height its lines take at the width it is given (heightForWidth), where a
// word-wrapped QLabel keeps a long word whole and grows as wide as it.
class WrappedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit WrappedLabel(QWidget *parent = nullptr);

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace ClockRing

#endif
