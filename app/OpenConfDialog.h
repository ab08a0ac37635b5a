#pragma once
#include "base/Project.h"
#include "base/Workspace.h"
#include "widgets/Dialog.h"

#include <QStringList>

class QListWidget;

// Open configuration dialog: the folders of PROJECTS, the open one selected.
class TFOpenConf : public cfr::Dialog {
    Q_OBJECT
public:
    explicit TFOpenConf(const cfr::Workspace& ws, QWidget* parent = nullptr);
    void Set_Lang() override;
    // The configuration open now, selected when the list is shown.
    void setOpenProject(const cfr::Project& open) { m_open = open; }
    void Load_Existing_Configuration();
    void ListBox1Click();

    QLabel* Label1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QStringList SL;
    QString Name_Conf;

protected:
    void build() override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    cfr::Workspace m_workspace;
    cfr::Project m_open;
};
