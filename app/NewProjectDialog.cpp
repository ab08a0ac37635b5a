#include "app/NewProjectDialog.h"

#include "base/Projects.h"
#include "text/TextTable.h"
#include "widgets/MsgBox.h"

#include "ui_NewProjectDialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace cfr;

TFNew_Project::TFNew_Project(const cfr::Workspace& ws, QWidget* parent) : Dialog(parent), m_workspace(ws)
{
    setObjectName(QStringLiteral("TFNew_Project"));
    ui();
}

TFNew_Project::~TFNew_Project() = default;

Ui::TFNew_Project& TFNew_Project::ui()
{
    if (!buildFramedForm(m_ui))
        return *m_ui;
    Ui::TFNew_Project& u = *m_ui;
    // Enter in the name field is handled by the field's key filter, not by a default button.
    u.E_New_Proj->installEventFilter(this);
    connect(u.Btn_OK, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
    connect(u.Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
    return u;
}

void TFNew_Project::Set_Lang()
{
    Ui::TFNew_Project& u = ui();
    setWindowTitle(Txt(100));
    u.L_SW_Desc->setText(Txt(101));
    look::fit(u.L_SW_Desc);
    u.Label1->setText(Txt(102));
    look::fit(u.Label1);
    u.Btn_OK->setText(Txt(103));
    u.Btn_Cancel->setText(Txt(104));
    u.E_New_Proj->setToolTip(look::plainTip(Txt(108)));
    u.Btn_OK->setToolTip(look::plainTip(Txt(109)));
    u.Btn_Cancel->setToolTip(look::plainTip(Txt(110)));
}

void TFNew_Project::showEvent(QShowEvent* e)
{
    Dialog::showEvent(e);
    ui().E_New_Proj->clear();
    ui().E_New_Proj->setFocus();
}

bool TFNew_Project::eventFilter(QObject* o, QEvent* e)
{
    if (o == ui().E_New_Proj && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Btn_OKClick();
            return true;
        }
    }
    return Dialog::eventFilter(o, e);
}

void TFNew_Project::Btn_OKClick()
{
    const NewProjectResult r = createProject(m_workspace, ui().E_New_Proj->text(), &m_created);
    if (r != NewProjectResult::Created) {
        MsgBox::error(this, Txt(newProjectMessage(r)));
        return;
    }
    accept();
}
