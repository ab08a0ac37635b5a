#pragma once
#include "widgets/Dialog.h"

class QLabel;

// About window: fixed texts that do not follow the language; its one button is Btn_OK.
class TFAbout : public cfr::Dialog {
    Q_OBJECT
public:
    explicit TFAbout(QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QLabel* L_Product = nullptr;
    QLabel* L_Desc = nullptr;
    QLabel* L_Code = nullptr;
    QLabel* L_Version = nullptr;
    QLabel* L_DocCode = nullptr;
    QLabel* L_Link = nullptr;

protected:
    void build() override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};
