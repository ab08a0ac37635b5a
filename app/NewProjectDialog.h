#pragma once
#include "base/Project.h"
#include "base/Workspace.h"
#include "widgets/Dialog.h"

class QLineEdit;

// New configuration dialog: a name, checked and created as a folder under PROJECTS.
class TFNew_Project : public cfr::Dialog {
    Q_OBJECT
public:
    explicit TFNew_Project(const cfr::Workspace& ws, QWidget* parent = nullptr);
    void Set_Lang() override;
    void Btn_OKClick();
    // The configuration the dialog created (after it closed with OK).
    const cfr::Project& created() const { return m_created; }

    QLabel* Label1 = nullptr;
    QLineEdit* E_New_Proj = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    cfr::Workspace m_workspace;
    cfr::Project m_created;
};
