#pragma once
#include "widgets/Dialog.h"

class QLineEdit;

// New configuration dialog: a name, checked and created as a folder under PROJECTS.
class TFNew_Project : public cfr::Dialog {
    Q_OBJECT
public:
    explicit TFNew_Project(QWidget* parent = nullptr);
    void Set_Lang() override;
    void Btn_OKClick();

    QLabel* Label1 = nullptr;
    QLineEdit* E_New_Proj = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};
