#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// About window: fixed texts that do not follow the language.
class TFAbout : public QDialog {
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
    QPushButton* Btn_OK = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};
