#pragma once
// The county dialogs of a rover station: frmCountyChange stores the station's
// current county as OwnCounty; frmCountyChangeRover keeps the counties of the
// county line the rover stands on (List1, alphabetical, item 0 first) for the
// whole run, and hands the first back as the own county.

#include <QDialog>
#include <functional>
#include <memory>

class QLineEdit;
namespace Ui { class frmCountyChange; class frmCountyChangeRover; }
namespace zr { class Owner; }

class frmCountyChangeRover;

// Shared by both dialogs: the key and focus handling of their county box
// Text1 (county completion; Enter runs onEnter).
class CountyBoxFilter;

class frmCountyChange : public QDialog {
    Q_OBJECT
public:
    // rover gives the rover dialog (created hidden on first use).
    frmCountyChange(zr::Owner& owner, std::function<frmCountyChangeRover*()> rover,
                    QWidget* parent = nullptr);
    ~frmCountyChange() override;

    void Command1_Click();              // "Done"
    void cmdMultipleCounties_Click();
    void Text1_LostFocus();
    QLineEdit* text1() const;
    int BadCountyFlag = 0;

private:
    zr::Owner& owner_;
    std::function<frmCountyChangeRover*()> rover_;
    std::unique_ptr<Ui::frmCountyChange> ui_;
    CountyBoxFilter* filter_ = nullptr;
};

class frmCountyChangeRover : public QDialog {
    Q_OBJECT
public:
    explicit frmCountyChangeRover(zr::Owner& owner, QWidget* parent = nullptr);
    ~frmCountyChangeRover() override;

    // The rover list.
    int count() const;
    QString item(int i) const;

    void ValidateRoverCounty();
    void AddRoverCounty();
    void Command1_Click();              // "&Done"
    void List1_Click(int row);
    QLineEdit* text1() const;
    int BadCountyFlag = 0;

    // The county change dialog whose box "&Done" fills; set while it is open.
    QLineEdit* countyChangeBox = nullptr;

private:
    zr::Owner& owner_;
    std::unique_ptr<Ui::frmCountyChangeRover> ui_;
    CountyBoxFilter* filter_ = nullptr;
};
