// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The framework's graphics widgets as Qt's accessibility layer hands them to
// a screen reader: their place in the tree under their view, their texts
// and their action.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QSignalSpy>
#include <QtTest>

#include <vbasiclistitem.h>
#include <vimagewidget.h>
#include <vlocale.h>

namespace {

// A shown view with one list item, as the menu host has it.
struct Stage
{
    // Declared before the view: members are built in declaration order, so the scene exists when
    // the view takes its address, and at the end the view is destroyed before the scene it shows.
    QGraphicsScene scene;
    QGraphicsView view{&scene};
    // The struct never deletes this: with no parent it is added to the scene, which deletes its
    // items when it goes.
    VBasicListItem *item;

    // Title, subtitle and icon are set for every style, even styles that hide some of them, so
    // texts() can check that a hidden subtitle is not told.
    explicit Stage(VBasicListItem::ItemStyle style = VBasicListItem::IconWithTitleAndSubtitle,
                   QGraphicsItem *parent = nullptr)
        : item(new VBasicListItem(style, parent))
    {
        if (!parent)
            scene.addItem(item);
        item->setTitle(QStringLiteral("Alarms"));
        item->setSubtitle(QStringLiteral("Next alarm 7:30"));
        item->imageWidget()->setImage(QStringLiteral("icon-m-status-menu-alarm"));
        // The 480 by 96 size is what rectangleOnScreen expects to find in the item's screen
        // rectangle.
        item->setGeometry(QRectF(0, 0, 480, 96));
        // Read back as the view's accessible Name in itemUnderItsView.
        view.setWindowTitle(QStringLiteral("Menu"));
        view.resize(500, 120);
        // Shown so the view has a window handle and the items start visible; hiddenIsInvisible
        // hides and shows it again.
        view.show();
    }
};

// The tests compare these pointers with ==, which relies on the layer handing back the same
// interface each time it is asked about the same object.
QAccessibleInterface *of(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

} // namespace

// Each test builds its own Stage, so no scene, view or focus carries over from one test to the
// next.
class VAccessibleTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void itemUnderItsView();
    void itemBelowPlainItems();
    void texts_data();
    void texts();
    void iconDescriptions_data();
    void iconDescriptions();
    void pressIsTheTap();
    void rectangleOnScreen();
    void hiddenIsInvisible();

private:
    // Made the default once in initTestCase and relied on by every later test that asks for an
    // icon description.
    VLocale m_locale;
};

void VAccessibleTest::initTestCase()
{
    // The icon descriptions come from the catalogues, in English here.
    m_locale.installTrCatalog(QStringLiteral("clock"));
    VLocale::setDefault(m_locale);
}

void VAccessibleTest::itemUnderItsView()
{
    Stage stage;
    QAccessibleInterface *view = of(&stage.view);
    QAccessibleInterface *item = of(stage.item);
    QVERIFY(view);
    QVERIFY(item);
    // The viewport and the scroll bars are no children of the view: the
    // scene's items are.
    QCOMPARE(view->role(), QAccessible::Window);
    QCOMPARE(view->text(QAccessible::Name), QStringLiteral("Menu"));
    QCOMPARE(view->childCount(), 1);
    // The view's child, the item's parent and the index of the child must agree, or a reader
    // walking the tree up and down would meet different objects.
    QCOMPARE(view->child(0), item);
    QCOMPARE(view->indexOfChild(item), 0);
    QCOMPARE(item->parent(), view);
    QCOMPARE(item->role(), QAccessible::ListItem);

    // The icon widget is the item's only accessible child; the title and subtitle are told as the
    // item's texts, not as children.
    QCOMPARE(item->childCount(), 1);
    QAccessibleInterface *image = item->child(0);
    QVERIFY(image);
    QCOMPARE(image->object(), stage.item->imageWidget());
    QCOMPARE(image->role(), QAccessible::Graphic);
    QCOMPARE(image->parent(), item);
    QCOMPARE(item->indexOfChild(image), 0);
    QCOMPARE(image->childCount(), 0);
    // Indexes out of range on either side give null: 1 is past the item's single child, and -1 is
    // before the view's first.
    QVERIFY(!item->child(1));
    QVERIFY(!view->child(-1));
    // The view and the item both report the view's native window, which a reader needs to place
    // them on screen.
    QCOMPARE(view->window(), stage.view.windowHandle());
    QCOMPARE(item->window(), stage.view.windowHandle());
}

void VAccessibleTest::itemBelowPlainItems()
{
    // Items of plain Qt classes in between are passed over: the list item is
    // the view's child, the way a reader should meet it.
    QGraphicsScene scene;
    QGraphicsView view(&scene);
    // The panel is a plain QGraphicsRectItem and the list item's parent.
    auto *panel = scene.addRect(QRectF(0, 0, 500, 200));
    auto *grip = scene.addRect(QRectF(0, 190, 50, 5));
    auto *item = new VBasicListItem(VBasicListItem::TitleWithSubtitle, panel);
    item->setTitle(QStringLiteral("Inside"));
    view.show();

    QAccessibleInterface *viewInterface = of(&view);
    // One child only: the panel is passed over to reach the list item, and the grip, plain and
    // with nothing under it, adds no child at all.
    QCOMPARE(viewInterface->childCount(), 1);
    QCOMPARE(viewInterface->child(0), of(item));
    QCOMPARE(of(item)->parent(), viewInterface);
    // The grip is only named to be in the scene; nothing is asked of it.
    Q_UNUSED(grip)
}

void VAccessibleTest::texts_data()
{
    // The style is kept as an int and cast back to ItemStyle in texts(), as the column needs a
    // type the meta-type system knows.
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("description");

    QTest::addRow("icon, title and subtitle") << int(VBasicListItem::IconWithTitleAndSubtitle)
                                              << QStringLiteral("Next alarm 7:30");
    QTest::addRow("title and subtitle") << int(VBasicListItem::TitleWithSubtitle)
                                        << QStringLiteral("Next alarm 7:30");
    // A style that shows no subtitle tells none.
    QTest::addRow("icon and title") << int(VBasicListItem::IconWithTitle) << QString();
    QTest::addRow("title alone") << int(VBasicListItem::SingleTitle) << QString();
}

void VAccessibleTest::texts()
{
    QFETCH(int, style);
    QFETCH(QString, description);

    // Stage takes the style only, with no parent, so the item is added to the scene directly.
    Stage stage{VBasicListItem::ItemStyle(style)};
    QAccessibleInterface *item = of(stage.item);
    QCOMPARE(item->text(QAccessible::Name), QStringLiteral("Alarms"));
    QCOMPARE(item->text(QAccessible::Description), description);
    // The item has no Value for any style; its title and subtitle are all it tells.
    QCOMPARE(item->text(QAccessible::Value), QString());
}

void VAccessibleTest::iconDescriptions_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("description");

    QTest::addRow("alarm") << QStringLiteral("icon-m-status-menu-alarm") << QStringLiteral("Alarm");
    QTest::addRow("muted alarm") << QStringLiteral("icon-m-status-menu-alarm-mute") << QStringLiteral("Alarm off");
    QTest::addRow("not in the theme") << QStringLiteral("icon-m-no-such-icon") << QString();
    QTest::addRow("none") << QString() << QString();
}

void VAccessibleTest::iconDescriptions()
{
    QFETCH(QString, id);
    QFETCH(QString, description);

    // The lookup is checked on its own first, before any widget exists, and the widget must then
    // tell the very same text.
    QCOMPARE(VImageWidget::themeIconDescription(id), description);
    Stage stage;
    // This overwrites the alarm icon the Stage set; for the empty id both texts must fall back to
    // empty, so no old description lingers.
    stage.item->imageWidget()->setImage(id);
    QAccessibleInterface *image = of(stage.item->imageWidget());
    QCOMPARE(image->text(QAccessible::Name), description);
    QCOMPARE(image->text(QAccessible::Description), description);
}

void VAccessibleTest::pressIsTheTap()
{
    Stage stage;
    QAccessibleActionInterface *actions = of(stage.item)->actionInterface();
    QVERIFY(actions);
    // One action, so the default one.
    QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    // The icon takes no action of its own; a reader acts on the item.
    QVERIFY(!of(stage.item->imageWidget())->actionInterface());

    QSignalSpy clicked(stage.item, &VBasicListItem::clicked);
    // An action not offered is called first; the single click counted below shows it gave no tap.
    actions->doAction(QAccessibleActionInterface::toggleAction());
    actions->doAction(QAccessibleActionInterface::pressAction());
    // The tap comes from the event loop, after the caller has its answer.
    QCOMPARE(clicked.count(), 0);
    // wait() runs the event loop until the queued tap arrives.
    QVERIFY(clicked.wait());
    QCOMPARE(clicked.count(), 1);
}

void VAccessibleTest::rectangleOnScreen()
{
    Stage stage;
    const QRect item = of(stage.item)->rect();
    const QRect image = of(stage.item->imageWidget())->rect();
    // The viewport's rectangle in screen coordinates, the same coordinates rect() gives for the
    // item and its icon.
    const QRect view(stage.view.viewport()->mapToGlobal(QPoint()), stage.view.viewport()->size());
    QCOMPARE(item.size(), QSize(480, 96));
    QVERIFY(view.contains(item));
    QVERIFY(item.contains(image));
    // childAt takes screen coordinates; the item's centre finds the item itself.
    QCOMPARE(of(&stage.view)->childAt(item.center().x(), item.center().y()), of(stage.item));
    QCOMPARE(of(stage.item)->childAt(image.center().x(), image.center().y()), of(stage.item->imageWidget()));
    // On the right edge at mid-height the point is inside the item but off the icon, so the item
    // has no child there.
    QVERIFY(!of(stage.item)->childAt(item.right(), item.center().y()));
}

void VAccessibleTest::hiddenIsInvisible()
{
    Stage stage;
    QVERIFY(!of(stage.item)->state().invisible);
    // Hiding the view hides the item and its icon alike.
    stage.view.hide();
    QVERIFY(of(stage.item)->state().invisible);
    QVERIFY(of(stage.item->imageWidget())->state().invisible);
    stage.view.show();
    // Hiding only the icon leaves the item it belongs to visible.
    stage.item->imageWidget()->hide();
    QVERIFY(!of(stage.item)->state().invisible);
    QVERIFY(of(stage.item->imageWidget())->state().invisible);
    // Reached from the keyboard: focusable, and focused with its window.
    QVERIFY(of(stage.item)->state().focusable);
    QVERIFY(!of(stage.item->imageWidget())->state().focusable);
    stage.view.activateWindow();
    // The item can only show as focused once its window is the active one.
    QVERIFY(QTest::qWaitForWindowActive(&stage.view));
    stage.item->setFocus(Qt::TabFocusReason);
    QVERIFY(of(stage.item)->state().focused);
    stage.item->setEnabled(false);
    // Disabling the item is told as the disabled state.
    QVERIFY(of(stage.item)->state().disabled);
}

// A full application, as the view is a widget.
QTEST_MAIN(VAccessibleTest)
#include "tst_vaccessible.moc"
