#include "app/AboutWindow.h"

#include "base/ModelConst.h"
#include "widgets/Dialog.h"
#include "widgets/Links.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

using namespace cfr;

TFAbout::TFAbout(QWidget* parent) : Dialog(parent)
{
    setObjectName(QStringLiteral("TFAbout"));
    setWindowTitle(QStringLiteral("About..."));
    setFixedSize(425, 148);
}

void TFAbout::build()
{

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(32, 24, 81, 81);
    Image1->setPixmap(look::picture(look::Picture::Product, 64));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->installEventFilter(this);

    L_Product = look::label(this, "L_Product", 128, 24);
    L_Product->setFont(look::boldFont());
    L_Product->setText(QStringLiteral("Software Kalmetrix "));
    look::fit(L_Product);
    L_Desc = look::label(this, "L_Desc", 128, 39);
    const char* captions[] = {"Software Code : ", "Version :", "Document Code :"};
    const int tops[] = {62, 77, 93};
    QLabel** values[] = {&L_Code, &L_Version, &L_DocCode};
    for (int i = 0; i < 3; ++i) {
        QLabel* c = look::label(this, "L_Caption", 128, tops[i]);
        c->setText(QString::fromLatin1(captions[i]));
        look::fit(c);
        *values[i] = look::label(this, "L_Value", 240, tops[i]);
    }
    L_Link = look::label(this, "L_Link", 316, 131);
    L_Link->setText(QStringLiteral("<a href=\"home\">%1</a>").arg(QString::fromLatin1(model::MakerWebText)));
    L_Link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(L_Link, &QLabel::linkActivated, this, [] { openUrl(homePageUrl()); });
    look::fit(L_Link);
    if (L_Link->x() + L_Link->width() > width() - 4)
        L_Link->move(width() - 4 - L_Link->width(), L_Link->y());
    Btn_OK = new QPushButton(QStringLiteral("OK"), this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setGeometry(32, 115, 81, 22);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
}

void TFAbout::showEvent(QShowEvent* e)
{
    Dialog::showEvent(e);
    L_Desc->setText(QString::fromLatin1(model::SoftwareDescription));
    L_Code->setText(QString::fromLatin1(model::SoftwareCode));
    L_Version->setText(QString::fromLatin1(model::ConfiguratorVersion));
    L_DocCode->setText(QString::fromLatin1(model::DocumentCode));
    for (QLabel* l : {L_Desc, L_Code, L_Version, L_DocCode})
        look::fit(l);
}

bool TFAbout::eventFilter(QObject* o, QEvent* e)
{
    if (o == Image1 && e->type() == QEvent::MouseButtonRelease) {
        openUrl(homePageUrl());
        return true;
    }
    return Dialog::eventFilter(o, e);
}
