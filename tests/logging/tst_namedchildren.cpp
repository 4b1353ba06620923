// The logging window's lookup of its controls by name: what it keeps must
// never outlive the control or its name, and a name looked up before the
// window is built may still appear.

#include "logging/NamedChildren.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <QtTest>

using namespace zr;

class TestNamedChildren : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findsAsFindChildWould();
};

void TestNamedChildren::findsAsFindChildWould()
{
    QWidget window;
    auto* inner = new QWidget(&window);
    auto* label = new QLabel(inner);
    label->setObjectName("Label3");
    auto* box = new QLineEdit(&window);
    box->setObjectName("txtCall");
    NamedChildren controls(&window);

    // At any depth, by name and type.
    QCOMPARE(controls.find<QLabel>("Label3"), label);
    QCOMPARE(controls.find<QWidget>("Label3"), static_cast<QWidget*>(label));
    QCOMPARE(controls.find<QLineEdit>("Label3"), nullptr);
    QCOMPARE(controls.find<QLineEdit>("txtCall"), box);

    // While the window is made: a name not there yet is found once made, a
    // renamed control under its new name only.
    QCOMPARE(controls.find<QLabel>("lblNew"), nullptr);
    auto* added = new QLabel(&window);
    added->setObjectName("lblNew");
    QCOMPARE(controls.find<QLabel>("lblNew"), added);
    label->setObjectName("Label4");
    QCOMPARE(controls.find<QLabel>("Label3"), nullptr);
    QCOMPARE(controls.find<QLabel>("Label4"), label);

    // Built: a control deleted is gone, one found is still found, a name
    // missing stays missing.
    controls.forget();
    QCOMPARE(controls.find<QLineEdit>("txtRSTS"), nullptr);
    delete added;
    QCOMPARE(controls.find<QLabel>("lblNew"), nullptr);
    QCOMPARE(controls.find<QLabel>("Label4"), label);
    QCOMPARE(controls.find<QLineEdit>("txtCall"), box);
}

QTEST_MAIN(TestNamedChildren)
#include "tst_namedchildren.moc"
