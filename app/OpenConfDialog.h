#pragma once
#include "base/Project.h"
#include "base/Workspace.h"
#include "widgets/Dialog.h"

#include <QStringList>

#include <memory>

namespace Ui {
class TFOpenConf;
}

// Open configuration dialog: the folders of PROJECTS, the open one selected.
class TFOpenConf : public cfr::Dialog {
    Q_OBJECT
public:
    explicit TFOpenConf(const cfr::Workspace& ws, QWidget* parent = nullptr);
    ~TFOpenConf() override;
    // The controls of OpenConfDialog.ui, built by the first call (showing the window makes it).
    Ui::TFOpenConf& ui();
    void Set_Lang() override;
    // The configuration open now, selected when the list is shown.
    void setOpenProject(const cfr::Project& open) { m_open = open; }
    void Load_Existing_Configuration();
    void ListBox1Click();

    QStringList SL;
    QString Name_Conf;

protected:
    void buildControls() override { ui(); }
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    std::unique_ptr<Ui::TFOpenConf> m_ui;
    cfr::Workspace m_workspace;
    cfr::Project m_open;
};
