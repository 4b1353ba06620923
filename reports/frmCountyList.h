#pragma once
// The county list: every county of the home state with its abbreviation, in
// table order. A click on a row puts the county's full name into the running
// logging window's county box (as a program change of its text, so the box's
// change handling runs and its key handling does not) and hides the list.
// The opener shows it modally and destroys it when it returns.

#include <QDialog>
#include <QPointer>
#include <memory>

class QLineEdit;
namespace Ui { class frmCountyList; }
namespace zr { struct Station; }

class frmCountyList : public QDialog {
    Q_OBJECT
public:
    explicit frmCountyList(zr::Station& station, QWidget* parent = nullptr);
    ~frmCountyList() override;

    // The county box txtSec of the running logging window; set by the opener.
    QPointer<QLineEdit> countyBox;

    void ListView1_Click();

private:
    zr::Station& station_;
    std::unique_ptr<Ui::frmCountyList> ui_;
};
