#pragma once
// Help page, "Help Page": shows "ReadSQSO.txt" from the working folder. The
// logging windows show it modally and unload it when it closes, so the file
// is read afresh each time.

#include <QDialog>
#include <memory>

namespace Ui { class Form5; }
namespace zr { struct Station; }

class Form5 : public QDialog {
    Q_OBJECT
public:
    explicit Form5(zr::Station& station, QWidget* parent = nullptr);
    ~Form5() override;

private:
    void scaleToScreen();

    zr::Station& station_;
    std::unique_ptr<Ui::Form5> ui;
};
