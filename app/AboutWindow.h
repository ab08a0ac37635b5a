#pragma once
#include "widgets/Dialog.h"

#include <memory>

namespace Ui {
class TFAbout;
}

// About window: fixed texts that do not follow the language; its one button is Btn_OK.
class TFAbout : public cfr::Dialog {
    Q_OBJECT
public:
    explicit TFAbout(QWidget* parent = nullptr);
    ~TFAbout() override;
    // The controls of AboutWindow.ui, built by the first call (showing the window makes it).
    Ui::TFAbout& ui();

protected:
    void buildControls() override { ui(); }
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::unique_ptr<Ui::TFAbout> m_ui;
};
