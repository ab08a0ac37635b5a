#include "app/NewProjectDialog.h"

#include "base/Projects.h"
#include "text/TextTable.h"
#include "widgets/MsgBox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace cfr;

TFNew_Project::TFNew_Project(const cfr::Workspace& ws, QWidget* parent) : Dialog(parent), m_workspace(ws)
{
    setObjectName(QStringLiteral("TFNew_Project"));
    setClientSize(331, 162);
    makeHeader();
    Label1 = look::label(this, "Label1", 16, 70);
    E_New_Proj = new QLineEdit(this);
    E_New_Proj->setObjectName(QStringLiteral("E_New_Proj"));
    E_New_Proj->setGeometry(16, 94, 297, 22);
    E_New_Proj->installEventFilter(this);
    makeBottom(85, 203);
    // Enter in the name field is handled by the field's key filter, not by a default button.
    Btn_OK->setAutoDefault(false);
    Btn_Cancel->setAutoDefault(false);
    connect(Btn_OK, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

void TFNew_Project::Set_Lang()
{
    setWindowTitle(Txt(100));
    L_SW_Desc->setText(Txt(101));
    look::fit(L_SW_Desc);
    Label1->setText(Txt(102));
    look::fit(Label1);
    Btn_OK->setText(Txt(103));
    Btn_Cancel->setText(Txt(104));
    E_New_Proj->setToolTip(Txt(108));
    Btn_OK->setToolTip(Txt(109));
    Btn_Cancel->setToolTip(Txt(110));
}

void TFNew_Project::showEvent(QShowEvent* e)
{
    Dialog::showEvent(e);
    E_New_Proj->clear();
    E_New_Proj->setFocus();
}

bool TFNew_Project::eventFilter(QObject* o, QEvent* e)
{
    if (o == E_New_Proj && e->type() == QEvent::KeyPress) {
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
    const NewProjectResult r = createProject(m_workspace, E_New_Proj->text(), &m_created);
    if (r != NewProjectResult::Created) {
        MsgBox::error(this, Txt(newProjectMessage(r)));
        return;
    }
    accept();
}
