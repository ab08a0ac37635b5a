#pragma once
#include "base/Workspace.h"
#include "widgets/Dialog.h"

#include <QList>

#include <memory>

class QLabel;

namespace Ui {
class TFAbout;
}

// About window: fixed texts that do not follow the language; its one button is Btn_OK. Below
// them, the layout in force and its folders, one selectable line each (pathLine1, ...); the
// window grows to hold them.
class TFAbout : public cfr::Dialog {
    Q_OBJECT
public:
    explicit TFAbout(const cfr::Workspace& ws, QWidget* parent = nullptr);
    ~TFAbout() override;
    // The controls of AboutWindow.ui, built by the first call (showing the window makes it).
    Ui::TFAbout& ui();

protected:
    void buildControls() override { ui(); }
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void showPathLines();
    std::unique_ptr<Ui::TFAbout> m_ui;
    cfr::Workspace m_workspace;
    QList<QLabel*> m_pathLines;
};
