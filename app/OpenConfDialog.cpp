#include "app/OpenConfDialog.h"

#include "base/Projects.h"
#include "text/TextTable.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>

using namespace cfr;

TFOpenConf::TFOpenConf(const cfr::Workspace& ws, QWidget* parent) : Dialog(parent), m_workspace(ws)
{
    setObjectName(QStringLiteral("TFOpenConf"));
}

void TFOpenConf::build()
{
    setClientSize(377, 351, false);
    setMinimumSize(300, 250);
    makeHeader();
    Label1 = look::label(this, "Label1", 16, 70);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    makeBottom(width() - 16 - 110 - 8 - 110, width() - 16 - 110);
    connect(ListBox1, &QListWidget::itemClicked, this, &TFOpenConf::ListBox1Click);
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TFOpenConf::ListBox1Click);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

void TFOpenConf::Set_Lang()
{
    if (!isBuilt())
        return;
    setWindowTitle(Txt(200));
    L_SW_Desc->setText(Txt(201));
    look::fit(L_SW_Desc);
    Label1->setText(Txt(202));
    look::fit(Label1);
    Btn_OK->setText(Txt(203));
    Btn_Cancel->setText(Txt(204));
    ListBox1->setToolTip(Txt(205));
    Btn_OK->setToolTip(Txt(206));
    Btn_Cancel->setToolTip(Txt(207));
}

void TFOpenConf::Load_Existing_Configuration()
{
    SL = listConfigurations(m_workspace.Projects_Dir);
}

void TFOpenConf::showEvent(QShowEvent* e)
{
    Dialog::showEvent(e);
    Load_Existing_Configuration();
    {
        const QSignalBlocker block(ListBox1);
        ListBox1->clear();
        ListBox1->addItems(SL);
    }
    const int found = Search_Open_Conf(SL, openConfigurationName(m_workspace, m_open));
    const int row = found >= 0 ? found : (SL.isEmpty() ? -1 : 0);
    Name_Conf = row >= 0 ? SL[row] : QString();
    const QSignalBlocker block(ListBox1);
    ListBox1->setCurrentRow(row);
}

void TFOpenConf::ListBox1Click()
{
    if (QListWidgetItem* it = ListBox1->currentItem())
        Name_Conf = it->text();
}

void TFOpenConf::resizeEvent(QResizeEvent* e)
{
    Dialog::resizeEvent(e);
    if (!ListBox1)
        return;
    // The list follows all four sides; the buttons keep to the right.
    ListBox1->setGeometry(16, 94, width() - 32, height() - 40 - 94 - 6);
    if (Btn_OK) {
        Btn_Cancel->move(width() - 16 - 110, 6);
        Btn_OK->move(width() - 16 - 110 - 8 - 110, 6);
    }
}
