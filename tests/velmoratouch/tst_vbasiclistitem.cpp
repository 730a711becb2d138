// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionGraphicsItem>
#include <QtTest>

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <vbasiclistitem.h>
#include <vlocale.h>
#include <vimagewidget.h>
#include <vwidgetcontroller.h>

namespace {

// Only the widget's own paint() runs, with no scene or view, so children such as the icon widget
// are left out of the image.
QImage render(QGraphicsWidget *widget)
{
    QImage image(widget->size().toSize(), QImage::Format_ARGB32_Premultiplied);
    // Filled transparent, so paintedPixels counts only what paint() drew.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    option.rect = widget->rect().toRect();
    widget->paint(&painter, &option, nullptr);
    return image;
}

// Counts every pixel with any alpha at all; a 64 by 64 image has at most 4096 of them.
int paintedPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                ++count;
    return count;
}

// A view that shows one item, for taps through the real mouse path.
struct Stage
{
    // Declared before the view, which takes its address while it is being built.
    QGraphicsScene scene;
    QGraphicsView view{&scene};
    // Added to the scene, which deletes it.
    VBasicListItem *item;

    explicit Stage(VBasicListItem::ItemStyle style = VBasicListItem::IconWithTitleAndSubtitle)
        : item(new VBasicListItem(style))
    {
        scene.addItem(item);
        item->setGeometry(QRectF(0, 0, 480, 96));
        // 20 pixels of scene on every side of the 480 by 96 item: 480 + 40 = 520 wide and 96 + 40
        // = 136 tall, so a point just below the item, as y 110, still lies in the scene.
        scene.setSceneRect(-20, -20, 520, 136);
        // A little larger than the scene rectangle, leaving room for the view's frame.
        view.resize(540, 160);
        view.show();
    }
    // Maps a scene point to viewport coordinates, the widget the QTest mouse calls are sent to.
    QPoint at(const QPointF &scenePoint) const { return view.mapFromScene(scenePoint); }
};

} // namespace

class VBasicListItemTest : public QObject
{
    Q_OBJECT

private slots:
    void tapEmitsClicked();
    void pressNotEndingInsideIsNoTap();
    void otherButtonsAreNoTap();
    void clickIsATap();
    void keysTapTheFocusedItem();

    void contentChanged_data();
    void contentChanged();
    void texts();

    void themeIcons_data();
    void themeIcons();
    void styleDecidesLook_data();
    void styleDecidesLook();
    void layoutDirection_data();
    void layoutDirection();
    void cataloguesHaveGlyphs_data();
    void cataloguesHaveGlyphs();
};

void VBasicListItemTest::tapEmitsClicked()
{
    Stage stage;
    QSignalSpy clicked(stage.item, &VBasicListItem::clicked);
    // On the text and on the icon alike: the icon passes the tap on.
    QTest::mouseClick(stage.view.viewport(), Qt::LeftButton, {}, stage.at(QPointF(300, 48)));
    QCOMPARE(clicked.count(), 1);
    // x 48 lies on the icon, which spans 16 to 80 in a left-to-right item.
    QTest::mouseClick(stage.view.viewport(), Qt::LeftButton, {}, stage.at(QPointF(48, 48)));
    QCOMPARE(clicked.count(), 2);
}

void VBasicListItemTest::pressNotEndingInsideIsNoTap()
{
    Stage stage;
    QSignalSpy clicked(stage.item, &VBasicListItem::clicked);
    QTest::mousePress(stage.view.viewport(), Qt::LeftButton, {}, stage.at(QPointF(300, 48)));
    // y 110 is below the item, which ends at 96, yet still inside the scene.
    QTest::mouseMove(stage.view.viewport(), stage.at(QPointF(300, 110)));
    QTest::mouseRelease(stage.view.viewport(), Qt::LeftButton, {}, stage.at(QPointF(300, 110)));
    QCOMPARE(clicked.count(), 0);
    // A press outside that ends on the item is no tap either.
    QTest::mousePress(stage.view.viewport(), Qt::LeftButton, {}, stage.at(QPointF(300, 110)));
    QTest::mouseRelease(stage.view.viewport(), Qt::LeftButton, {}, stage.at(QPointF(300, 48)));
    QCOMPARE(clicked.count(), 0);
}

void VBasicListItemTest::otherButtonsAreNoTap()
{
    Stage stage;
    QSignalSpy clicked(stage.item, &VBasicListItem::clicked);
    // Only the left button taps.
    QTest::mouseClick(stage.view.viewport(), Qt::RightButton, {}, stage.at(QPointF(300, 48)));
    QCOMPARE(clicked.count(), 0);
}

void VBasicListItemTest::clickIsATap()
{
    VBasicListItem item;
    QSignalSpy clicked(&item, &VBasicListItem::clicked);
    // Each call taps once, even right after another.
    item.click();
    item.click();
    QCOMPARE(clicked.count(), 2);
}

void VBasicListItemTest::keysTapTheFocusedItem()
{
    Stage stage;
    stage.view.activateWindow();
    // Key events reach the item only once its window is active.
    QVERIFY(QTest::qWaitForWindowActive(&stage.view));
    // The menu's only item takes the focus with its window, and Tab finds it.
    QTest::keyClick(&stage.view, Qt::Key_Tab);
    QVERIFY(stage.item->hasFocus());
    QSignalSpy clicked(stage.item, &VBasicListItem::clicked);
    int taps = 0;
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(&stage.view, key);
        // Space, Return and Enter each tap exactly once.
        QCOMPARE(clicked.count(), ++taps);
    }
    // Held down, the key taps once, when it is let go.
    QTest::keyPress(&stage.view, Qt::Key_Space);
    // A second press before any release stands for the key held down; neither press taps.
    QTest::keyPress(&stage.view, Qt::Key_Space, {}, -1);
    QCOMPARE(clicked.count(), taps);
    QTest::keyRelease(&stage.view, Qt::Key_Space);
    // The release taps, once for both presses.
    QCOMPARE(clicked.count(), ++taps);
    // Other keys, and a modified Return, are no tap.
    QTest::keyClick(&stage.view, Qt::Key_A);
    QTest::keyClick(&stage.view, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(clicked.count(), taps);
}

void VBasicListItemTest::contentChanged_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("emitted");

    // Each "same" row sets the value contentChanged() gives the item already, so it must emit
    // nothing.
    QTest::addRow("new title") << "title" << "Other" << 1;
    QTest::addRow("same title") << "title" << "Title" << 0;
    QTest::addRow("new subtitle") << "subtitle" << "Other" << 1;
    QTest::addRow("same subtitle") << "subtitle" << "Subtitle" << 0;
    QTest::addRow("new icon") << "icon" << "icon-m-status-menu-alarm" << 1;
    QTest::addRow("same icon") << "icon" << "icon-m-status-menu-alarm-mute" << 0;
    QTest::addRow("new style") << "style" << "CommonBasicListItem" << 1;
    QTest::addRow("same style") << "style" << "CommonBasicListItemInverted" << 0;
}

void VBasicListItemTest::contentChanged()
{
    QFETCH(QString, what);
    QFETCH(QString, value);
    QFETCH(int, emitted);

    VBasicListItem item(VBasicListItem::IconWithTitleAndSubtitle);
    item.setTitle(QStringLiteral("Title"));
    item.setSubtitle(QStringLiteral("Subtitle"));
    item.imageWidget()->setImage(QStringLiteral("icon-m-status-menu-alarm-mute"));
    // Set before the spy is made, so these first changes are not counted.
    item.setStyleName(QStringLiteral("CommonBasicListItemInverted"));

    QSignalSpy spy(&item, &VBasicListItem::contentChanged);
    if (what == QLatin1String("title"))
        item.setTitle(value);
    else if (what == QLatin1String("subtitle"))
        item.setSubtitle(value);
    else if (what == QLatin1String("icon"))
        item.imageWidget()->setImage(value);
    else
        item.setStyleName(value);
    // One signal for a real change, none for a value that is already set.
    QCOMPARE(spy.count(), emitted);
}

void VBasicListItemTest::texts()
{
    VBasicListItem item(VBasicListItem::IconWithTitleAndSubtitle);
    QCOMPARE(item.itemStyle(), VBasicListItem::IconWithTitleAndSubtitle);
    item.setTitle(QStringLiteral("Alarms"));
    item.setSubtitle(QStringLiteral("No alarms set"));
    QCOMPARE(item.title(), QStringLiteral("Alarms"));
    QCOMPARE(item.subtitle(), QStringLiteral("No alarms set"));
    QVERIFY(item.imageWidget());
    // The icon widget is a child item of the list item, so it moves with it.
    QCOMPARE(item.imageWidget()->parentItem(), &item);
    QVERIFY(item.imageWidget()->isVisible());
    // Styles without an icon keep it hidden.
    VBasicListItem plain(VBasicListItem::TitleWithSubtitle);
    // The icon widget exists for every style; only the styles with an icon show it.
    QVERIFY(!plain.imageWidget()->isVisible());
}

void VBasicListItemTest::themeIcons_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("inTheme");
    QTest::addRow("alarm") << "icon-m-status-menu-alarm" << true;
    QTest::addRow("alarm mute") << "icon-m-status-menu-alarm-mute" << true;
    QTest::addRow("unknown") << "icon-m-no-such-icon" << false;
    QTest::addRow("none") << "" << false;
}

void VBasicListItemTest::themeIcons()
{
    QFETCH(QString, id);
    QFETCH(bool, inTheme);

    // The static check and the painted result below must agree.
    QCOMPARE(VImageWidget::hasThemeIcon(id), inTheme);
    VImageWidget image;
    QSignalSpy changed(&image, &VImageWidget::imageChanged);
    image.setImage(id);
    QCOMPARE(image.image(), id);
    // Only a non-empty id counts as a change on a fresh widget; the empty id emits nothing.
    QCOMPARE(changed.count(), id.isEmpty() ? 0 : 1);
    // render() uses the widget's size, so a widget never resized would draw into an empty image.
    image.resize(64, 64);
    const int painted = paintedPixels(render(&image));
    // More than 200 of the 4096 pixels for a theme icon; one not in the theme draws nothing at
    // all.
    if (inTheme)
        QVERIFY2(painted > 200, qPrintable(QString::number(painted)));
    else
        QCOMPARE(painted, 0);
}

void VBasicListItemTest::styleDecidesLook_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("darkBackground");
    QTest::addRow("inverted") << "CommonBasicListItemInverted" << true;
    QTest::addRow("plain") << "CommonBasicListItem" << false;
}

void VBasicListItemTest::styleDecidesLook()
{
    QFETCH(QString, style);
    QFETCH(bool, darkBackground);

    VBasicListItem item(VBasicListItem::IconWithTitleAndSubtitle);
    item.setStyleName(style);
    QCOMPARE(item.styleName(), style);
    item.setTitle(QStringLiteral("Alarms"));
    item.setSubtitle(QStringLiteral("No alarms set"));
    item.resize(480, 96);
    const QImage image = render(&item);

    // The pixel at 470, 4, near the top-right corner, is away from both icon and text, so it shows
    // the plain background; a gray under 80 counts as dark.
    const int background = qGray(image.pixel(470, 4));
    QCOMPARE(background < 80, darkBackground);
    // The text stands out against the background: some pixels of the text
    // area are far from it, in the direction the style gives.
    int contrasting = 0;
    // The text area right of the icon: x from 96 to 300, y from 10 to 86 of the 96 rows.
    for (int y = 10; y < 86; ++y)
        for (int x = 96; x < 300; ++x) {
            const int gray = qGray(image.pixel(x, y));
            // A light text on a dark background is over 200 gray, a dark text on a light one under
            // 60.
            if (darkBackground ? gray > 200 : gray < 60)
                ++contrasting;
        }
    QVERIFY2(contrasting > 50, qPrintable(QString::number(contrasting)));
}

void VBasicListItemTest::layoutDirection_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<QString>("title");
    QTest::addColumn<qreal>("iconX");
    QTest::addColumn<bool>("textOnTheRight");
    // Left to right the icon sits at the margin, x 16.
    QTest::addRow("left to right") << Qt::LeftToRight << "Alarms" << qreal(16) << false;
    // Icon at 480 - 16 - 64; the text ends where the icon's margin begins.
    QTest::addRow("right to left") << Qt::RightToLeft << "Alarms" << qreal(400) << true;
    QTest::addRow("right to left, Arabic text") << Qt::RightToLeft << QStringLiteral("المنبهات") << qreal(400)
                                                << true;
}

void VBasicListItemTest::layoutDirection()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QString, title);
    QFETCH(qreal, iconX);
    QFETCH(bool, textOnTheRight);

    VBasicListItem item(VBasicListItem::IconWithTitleAndSubtitle);
    item.setStyleName(QStringLiteral("CommonBasicListItemInverted"));
    item.resize(480, 96);
    QSignalSpy changed(&item, &VBasicListItem::contentChanged);
    item.setLayoutDirection(direction);
    // Left to right is the item's starting direction, so setting it again changes nothing and
    // emits nothing.
    QCOMPARE(changed.isEmpty(), direction == Qt::LeftToRight);
    // The texts come after the direction, so they are laid out in the direction already set.
    item.setTitle(title);
    item.setSubtitle(QStringLiteral("7:30"));
    QCOMPARE(item.imageWidget()->geometry().x(), iconX);

    // The short texts fill only the half of the text area on their side.
    const QImage image = render(&item);
    // Counts bright pixels, over 150 gray, as light text on the inverted style's dark background.
    auto brightIn = [&image](int from, int to) {
        int count = 0;
        for (int y = 10; y < 86; ++y)
            for (int x = from; x < to; ++x)
                if (qGray(image.pixel(x, y)) > 150)
                    ++count;
        return count;
    };
    // The text area runs from 96 (icon 16 + 64 + margin 16) to 384 (the icon's 400 less 16) in
    // both directions; 240 splits its 288 pixels in two halves of 144.
    const int left = brightIn(96, 240);
    const int right = brightIn(240, 384);
    // The text must fill its own half and leave the other without a single bright pixel.
    QVERIFY2(textOnTheRight ? right > 50 && left == 0 : left > 50 && right == 0,
             qPrintable(QStringLiteral("left %1, right %2").arg(left).arg(right)));
}

void VBasicListItemTest::cataloguesHaveGlyphs_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addRow("Japanese") << QStringLiteral("ja_JP");
    QTest::addRow("Arabic") << QStringLiteral("ar_EG");
    QTest::addRow("Hebrew") << QStringLiteral("he_IL");
    QTest::addRow("Finnish") << QStringLiteral("fi_FI");
    QTest::addRow("German") << QStringLiteral("de_DE");
}

// The item's texts in every language we ship draw as letters, not as the
// empty boxes of a missing glyph: the theme's font, with the fonts the
// system falls back to (a CJK font among them), covers them.
void VBasicListItemTest::cataloguesHaveGlyphs()
{
    QFETCH(QString, locale);

    // The clock catalogue is installed on this locale and made the default, so qtTrId below
    // translates through it.
    VLocale language(locale);
    language.installTrCatalog(QStringLiteral("clock"));
    VLocale::setDefault(language);
    const QStringList texts{qtTrId("qtn_cloc_status_menu_alarms"), qtTrId("qtn_cloc_statusm_noalarms"),
                            qtTrId("qtn_cloc_status_menu_next")};
    // Translated, so the catalogue's own script is what is drawn.
    QVERIFY(!texts.contains(QStringLiteral("Alarms")));

    // Laid out at 24 pixels; where the font has no glyph for a character, the layout falls back to
    // another system font.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(24);
    for (const QString &text : texts) {
        QTextLayout layout(text, font);
        layout.beginLayout();
        // One line holds the whole text, so a single layout gives all its glyph runs.
        layout.createLine();
        layout.endLayout();
        int glyphs = 0;
        const QList<QGlyphRun> runs = layout.glyphRuns();
        for (const QGlyphRun &run : runs) {
            const QVector<quint32> indexes = run.glyphIndexes();
            glyphs += indexes.size();
            // Glyph index 0 is a font's missing-glyph box, the one a character with no glyph is
            // drawn as.
            QVERIFY2(!indexes.contains(0), qPrintable(QStringLiteral("no glyph in %1 for \"%2\"")
                                                          .arg(run.rawFont().familyName(), text)));
        }
        // At least one glyph, so an empty translation does not pass without drawing anything.
        QVERIFY(glyphs > 0);
    }
}

// A full application, as the items belong to the graphics view framework.
QTEST_MAIN(VBasicListItemTest)
#include "tst_vbasiclistitem.moc"
