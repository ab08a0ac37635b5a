#pragma once
#include "base/Project.h"
#include "base/Workspace.h"
#include "widgets/Dialog.h"

#include <memory>

namespace Ui {
class TFNew_Project;
}

// New configuration dialog: a name, checked and created as a folder under PROJECTS.
class TFNew_Project : public cfr::Dialog {
    Q_OBJECT
public:
    explicit TFNew_Project(const cfr::Workspace& ws, QWidget* parent = nullptr);
    ~TFNew_Project() override;
    // The controls of NewProjectDialog.ui. Built with the window: its title follows a
    // language switch before it is first shown.
    Ui::TFNew_Project& ui();
    void Set_Lang() override;
    void Btn_OKClick();
    // The configuration the dialog created (after it closed with OK).
    const cfr::Project& created() const { return m_created; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::unique_ptr<Ui::TFNew_Project> m_ui;
    cfr::Workspace m_workspace;
    cfr::Project m_created;
};
