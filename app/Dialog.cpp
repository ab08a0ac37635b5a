#include "app/Dialog.h"

#include "app/ModelConst.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>

namespace cfr {

namespace look {
void applyApplicationFont()
{
    // A family list lets the font matcher pick the first one installed without enumerating
    // every font of the system at start.
    QFont font = QGuiApplication::font();
    QStringList families{QStringLiteral("Verdana"), QStringLiteral("Tahoma")};
    families.append(font.families().isEmpty() ? QStringList{font.family()} : font.families());
    font.setFamilies(families);
    font.setPointSize(8);
    QGuiApplication::setFont(font);
}
QColor background() { return QColor(248, 247, 237); }
QColor grey() { return QColor(128, 128, 128); }
QFont codeFont()
{
    QFont f = QGuiApplication::font();
    f.setPixelSize(32);
    f.setBold(true);
    return f;
}
QFont boldFont()
{
    QFont f = QGuiApplication::font();
    f.setBold(true);
    return f;
}
QLabel* label(QWidget* parent, const char* objectName, int x, int y)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(objectName));
    l->move(x, y);
    return l;
}
void fit(QLabel* l)
{
    l->adjustSize();
}
} // namespace look

Dialog::Dialog(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, look::background());
    setPalette(p);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

void Dialog::setClientSize(int w, int h, bool fixed)
{
    if (fixed)
        setFixedSize(w, h);
    else
        resize(w, h);
    centre();
}

void Dialog::centre()
{
    if (QScreen* s = screen()) {
        const QRect r = s->availableGeometry();
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
}

void Dialog::makeHeader()
{
    P_Header = new QFrame(this);
    P_Header->setObjectName(QStringLiteral("P_Header"));
    P_Header->setAutoFillBackground(true);
    QPalette p = P_Header->palette();
    p.setColor(QPalette::Window, Qt::white);
    P_Header->setPalette(p);
    P_Header->setGeometry(0, 0, width(), 69);

    L_SW_Code = look::label(P_Header, "L_SW_Code", 16, 8);
    L_SW_Code->setFont(look::codeFont());
    QPalette lp = L_SW_Code->palette();
    lp.setColor(QPalette::WindowText, look::grey());
    L_SW_Code->setPalette(lp);
    L_SW_Code->setText(QString::fromLatin1(model::SoftwareCode));
    look::fit(L_SW_Code);

    L_SW_Desc = look::label(P_Header, "L_SW_Desc", 16, 42);
    L_SW_Desc->setFont(look::boldFont());
    L_SW_Desc->setPalette(lp);
}

void Dialog::makeBottom(int okX, int cancelX)
{
    P_Bottom = new QFrame(this);
    P_Bottom->setObjectName(QStringLiteral("P_Bottom"));
    P_Bottom->setGeometry(0, height() - 40, width(), 40);
    Btn_OK = new QPushButton(P_Bottom);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setGeometry(okX, 6, 110, 28);
    Btn_Cancel = new QPushButton(P_Bottom);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setGeometry(cancelX, 6, 110, 28);
}

void Dialog::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (P_Header)
        P_Header->setGeometry(0, 0, width(), 69);
    if (P_Bottom)
        P_Bottom->setGeometry(0, height() - 40, width(), 40);
}

} // namespace cfr
