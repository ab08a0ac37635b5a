#include "app/AboutWindow.h"

#include "app/CommandLine.h"
#include "base/ModelConst.h"
#include "widgets/Dialog.h"
#include "widgets/Links.h"

#include "ui_AboutWindow.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

using namespace cfr;

namespace {
// The fixed client area of the window, and the block of folder lines below it.
constexpr int BaseWidth = 425;
constexpr int BaseHeight = 148;
constexpr int LineLeft = 16;
constexpr int LineStep = 16;
constexpr int BlockMargin = 6;
} // namespace

TFAbout::TFAbout(const Workspace& ws, QWidget* parent) : Dialog(parent), m_workspace(ws)
{
    setObjectName(QStringLiteral("TFAbout"));
    setWindowTitle(QStringLiteral("About..."));
    setFixedSize(BaseWidth, BaseHeight);
}

TFAbout::~TFAbout() = default;

Ui::TFAbout& TFAbout::ui()
{
    if (m_ui)
        return *m_ui;
    m_ui = std::make_unique<Ui::TFAbout>();
    Ui::TFAbout& u = *m_ui;
    u.setupUi(this);

    u.Image1->setPixmap(look::picture(look::Picture::Product, 64));
    u.Image1->installEventFilter(this);
    u.L_Product->setFont(look::boldFont());
    for (QLabel* l : {u.L_Product, u.L_Code_Caption, u.L_Version_Caption, u.L_DocCode_Caption})
        look::fit(l);
    u.L_Link->setText(linkHtml(homePageUrl(), QString::fromLatin1(model::MakerWebText)));
    connect(u.L_Link, &QLabel::linkActivated, this, [] { openUrl(homePageUrl()); });
    look::fit(u.L_Link);
    if (u.L_Link->x() + u.L_Link->width() > width() - 4)
        u.L_Link->move(width() - 4 - u.L_Link->width(), u.L_Link->y());
    Btn_OK = u.Btn_OK;
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    return u;
}

void TFAbout::showEvent(QShowEvent* e)
{
    Dialog::showEvent(e);
    Ui::TFAbout& u = ui();
    u.L_Desc->setText(QString::fromLatin1(model::SoftwareDescription));
    u.L_Code->setText(QString::fromLatin1(model::SoftwareCode));
    u.L_Version->setText(QString::fromLatin1(model::ConfiguratorVersion));
    u.L_DocCode->setText(QString::fromLatin1(model::DocumentCode));
    for (QLabel* l : {u.L_Desc, u.L_Code, u.L_Version, u.L_DocCode})
        look::fit(l);
    showPathLines();
}

void TFAbout::showPathLines()
{
    // Read each time: the updater may have been put in place since.
    const QStringList lines = workspaceLines(m_workspace);
    while (m_pathLines.size() < lines.size()) {
        const QByteArray name = "pathLine" + QByteArray::number(m_pathLines.size() + 1);
        QLabel* l = look::label(this, name.constData(), LineLeft, 0);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        l->setCursor(Qt::IBeamCursor);
        m_pathLines << l;
    }
    int width = BaseWidth;
    for (int i = 0; i < m_pathLines.size(); ++i) {
        QLabel* l = m_pathLines[i];
        l->setVisible(i < lines.size());
        l->setText(lines.value(i));
        l->move(LineLeft, BaseHeight + BlockMargin + i * LineStep);
        look::fit(l);
        width = qMax(width, LineLeft + l->width() + LineLeft);
    }
    // A long folder name widens the window rather than being cut.
    const QSize size(width, BaseHeight + BlockMargin + int(lines.size()) * LineStep + BlockMargin);
    if (size != this->size()) {
        setFixedSize(size);
        centre();
    }
}

bool TFAbout::eventFilter(QObject* o, QEvent* e)
{
    if (o == ui().Image1 && e->type() == QEvent::MouseButtonRelease) {
        openUrl(homePageUrl());
        return true;
    }
    return Dialog::eventFilter(o, e);
}
