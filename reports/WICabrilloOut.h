#pragma once
// The submission window: the operator's name, address, e-mail, club,
// soapbox, entry category and bonus amounts for the contest sponsor. "Write
// Cabrillo File" writes the summary sheet and the Cabrillo file beside it;
// the hidden "Write Dupe Sheet" button writes the dupe sheet. The name,
// address, e-mail and club are remembered between runs once a submission has
// been written whole.

#include <QDialog>
#include <memory>

class QLineEdit;
namespace Ui { class WICabrilloOut; }
namespace zr { class Owner; struct SubmissionStation; struct SubmissionForm; }

class WICabrilloOut : public QDialog {
    Q_OBJECT
public:
    explicit WICabrilloOut(zr::Owner& owner, QWidget* parent = nullptr);
    ~WICabrilloOut() override;

    void Command4_Click();      // "Write Cabrillo File"
    void Command3_Click();      // "Done"
    void cmdWriteDupe_Click();  // the dupe sheet

private:
    void Form_Load();
    QString selectedCategory() const;
    zr::SubmissionStation station() const;
    zr::SubmissionForm form() const;
    void storeRemembered();

    zr::Owner& owner_;
    std::unique_ptr<Ui::WICabrilloOut> ui_;
};
