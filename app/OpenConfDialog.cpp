#include "app/OpenConfDialog.h"

#include "base/Projects.h"
#include "text/TextTable.h"

#include "ui_OpenConfDialog.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>

using namespace cfr;

TFOpenConf::TFOpenConf(const cfr::Workspace& ws, QWidget* parent) : Dialog(parent), m_workspace(ws)
{
    setObjectName(QStringLiteral("TFOpenConf"));
}

TFOpenConf::~TFOpenConf() = default;

Ui::TFOpenConf& TFOpenConf::ui()
{
    if (!buildFramedForm(m_ui))
        return *m_ui;
    Ui::TFOpenConf& u = *m_ui;
    connect(u.ListBox1, &QListWidget::itemClicked, this, &TFOpenConf::ListBox1Click);
    connect(u.ListBox1, &QListWidget::currentRowChanged, this, &TFOpenConf::ListBox1Click);
    // A double click opens the configuration, as OK does.
    connect(u.ListBox1, &QListWidget::itemDoubleClicked, this, [this] {
        ListBox1Click();
        accept();
    });
    connect(u.Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(u.Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
    return u;
}

void TFOpenConf::Set_Lang()
{
    if (!m_ui)
        return;
    Ui::TFOpenConf& u = *m_ui;
    setWindowTitle(Txt(200));
    u.L_SW_Desc->setText(Txt(201));
    look::fit(u.L_SW_Desc);
    u.Label1->setText(Txt(202));
    look::fit(u.Label1);
    u.Btn_OK->setText(Txt(203));
    u.Btn_Cancel->setText(Txt(204));
    u.ListBox1->setToolTip(look::plainTip(Txt(205)));
    u.Btn_OK->setToolTip(look::plainTip(Txt(206)));
    u.Btn_Cancel->setToolTip(look::plainTip(Txt(207)));
}

void TFOpenConf::Load_Existing_Configuration()
{
    SL = listConfigurations(m_workspace.Projects_Dir);
}

void TFOpenConf::showEvent(QShowEvent* e)
{
    Dialog::showEvent(e);
    QListWidget* list = ui().ListBox1;
    Load_Existing_Configuration();
    {
        const QSignalBlocker block(list);
        list->clear();
        list->addItems(SL);
    }
    const int found = Search_Open_Conf(SL, openConfigurationName(m_workspace, m_open));
    const int row = found >= 0 ? found : (SL.isEmpty() ? -1 : 0);
    Name_Conf = row >= 0 ? SL[row] : QString();
    const QSignalBlocker block(list);
    list->setCurrentRow(row);
}

void TFOpenConf::ListBox1Click()
{
    if (QListWidgetItem* it = ui().ListBox1->currentItem())
        Name_Conf = it->text();
}

void TFOpenConf::resizeEvent(QResizeEvent* e)
{
    Dialog::resizeEvent(e);
    // A resize before the controls exist has nothing to place.
    if (!m_ui)
        return;
    // The list follows all four sides; the buttons keep to the right.
    m_ui->ListBox1->setGeometry(16, 94, width() - 32, height() - 40 - 94 - 6);
    m_ui->Btn_Cancel->move(width() - 16 - 110, 6);
    m_ui->Btn_OK->move(width() - 16 - 110 - 8 - 110, 6);
}
