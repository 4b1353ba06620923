/*
 * Fills a two-column list from the station's county table when built; a click copies the chosen
 * name into the box the opener supplied, then hides the window. The box is held by a QPointer, so
 * if it has been destroyed the click only hides the list.
 */
#include "reports/frmCountyList.h"

#include "logstore/Station.h"
#include "reports/ReportScaling.h"
#include "ui_frmCountyList.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>

using namespace zr;

frmCountyList::frmCountyList(Station& station, QWidget* parent)
    : QDialog(parent), station_(station), ui_(std::make_unique<Ui::frmCountyList>())
{
    ui_->setupUi(this);
    // The tall window stands above the middle of the screen.
    scaleToScreen(this, 1.0 / 6.0);
    QTreeWidget* list = ui_->ListView1;
    list->setHeaderLabels({QStringLiteral("County"), QStringLiteral("Abbreviation")});
    const int columnWidth = qRound(1300.0 / 15.0 * screenWidthRatio());
    list->header()->resizeSection(0, columnWidth);
    list->header()->resizeSection(1, columnWidth);
    const CountyTable& t = station_.counties;
    // Rows are read from index 1, so the last usable index is the size minus one. A count of 80
    // with 73 slots stops at 72. CountyAbbrev must reach as far, as only CountyName bounds the
    // loop.
    const int count = std::min(t.CountyCount, int(t.CountyName.size()) - 1);
    QList<QTreeWidgetItem*> rows;
    for (int i = 1; i <= count; ++i)
        rows << new QTreeWidgetItem({t.CountyName[size_t(i)], t.CountyAbbrev[size_t(i)]});
    list->addTopLevelItems(rows);
    connect(list, &QTreeWidget::itemClicked, this, &frmCountyList::ListView1_Click);
}

frmCountyList::~frmCountyList() = default;

void frmCountyList::ListView1_Click()
{
    const QTreeWidgetItem* row = ui_->ListView1->currentItem();
    // A Ctrl+click can deselect the row while it stays current; the list then remains open.
    if (!row || !row->isSelected())
        return;   // no county chosen
    if (countyBox)
        countyBox->setText(row->text(0));
    hide();
}
