/*
 * Provides the shared look helpers (the application font, colours, fonts, plain-text labels and
 * tool tips, and pictures painted in code) and the Dialog base class. Dialog builds its controls
 * lazily. setVisible(true) calls the virtual buildControls(), which by default reaches build()
 * once through ensureBuilt() and its m_built flag. The header and bottom panels come either from
 * makeHeader()/makeBottom() or from a Designer form through useHeader()/useBottom(). Both paths
 * store the same six pointers, and resizeEvent() keeps those panels spanning the width. A
 * non-spontaneous show runs fitToScreen(), which clamps the size and position into the screen's
 * available area.
 */
#include "widgets/Dialog.h"

#include "base/ModelConst.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTextDocument>
#include <QWindow>

#include <algorithm>

namespace cfr {

namespace look {
void applyApplicationFont()
{
    // A family list lets the font matcher pick the first one installed without enumerating
    // every font of the system at start.
    QFont font = QGuiApplication::font();
    QStringList families{QStringLiteral("Verdana"), QStringLiteral("Tahoma")};
    // The current font's own families go last as fallbacks; when its list is empty, its single
    // family is used, so the matcher can still end on the platform's font.
    families.append(font.families().isEmpty() ? QStringList{font.family()} : font.families());
    font.setFamilies(families);
    font.setPointSize(8);
    // Asks Qt to skip text shaping for this font where it can.
    font.setStyleStrategy(QFont::PreferNoShaping);
    QGuiApplication::setFont(font);
}
QColor background() { return QColor(248, 247, 237); }
QColor grey() { return QColor(128, 128, 128); }
QColor warning() { return QColor(204, 0, 0); }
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
QFont pixelFont(const char* family, int px, bool bold)
{
    QFont f = QGuiApplication::font();
    // The requested family comes first, and the application font's family follows as the fallback.
    f.setFamilies({QString::fromLatin1(family), f.family()});
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}
QLabel* label(QWidget* parent, const char* objectName, int x, int y)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(objectName));
    // Plain text makes a caption that looks like markup show literally instead of being rendered.
    l->setTextFormat(Qt::PlainText);
    l->move(x, y);
    return l;
}
QString plainTip(const QString& text)
{
    // Text that Qt would not take as rich text comes back unchanged. Otherwise it is escaped and
    // wrapped in a pre-spaced paragraph, so "a<b>" becomes "<p
    // style=\"white-space:pre\">a&lt;b&gt;</p>" and line breaks survive.
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(text.toHtmlEscaped());
}
void fit(QLabel* l)
{
    l->adjustSize();
}

QPixmap picture(Picture which, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // For size 16 the factor is 0.5, so the information circle at 2, 2, 28, 28 lands at 1, 1, 14,
    // 14 in the pixmap.
    p.scale(size / 32.0, size / 32.0); // drawn on a 32 x 32 grid
    switch (which) {
    case Picture::Information:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 100, 190));
        p.drawEllipse(QRectF(2, 2, 28, 28));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(14, 7, 4.5, 4.5));
        p.drawRoundedRect(QRectF(14, 13.5, 4.5, 12), 1.5, 1.5);
        break;
    case Picture::Options:
        p.setPen(QPen(QColor(70, 70, 70), 2.5, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(5, 8 + 8 * i), QPointF(27, 8 + 8 * i));
        p.setPen(QPen(QColor(70, 70, 70), 1.5));
        p.setBrush(QColor(235, 235, 235));
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(i == 1 ? 20 : 11, 8 + 8 * i), 3.5, 3.5);
        break;
    case Picture::Close:
        p.setPen(QPen(QColor(180, 40, 40), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 8), QPointF(24, 24));
        p.drawLine(QPointF(24, 8), QPointF(8, 24));
        break;
    case Picture::Product:
        // The converter: a grey housing with two connectors and a status light.
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(QColor(200, 200, 195));
        p.drawRoundedRect(QRectF(6, 3, 20, 26), 2, 2);
        p.setBrush(QColor(60, 60, 60));
        p.drawRect(QRectF(10, 7, 12, 5));
        p.drawRect(QRectF(10, 20, 12, 5));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 170, 70));
        p.drawEllipse(QPointF(16, 15.5), 1.6, 1.6);
        break;
    }
    return pm;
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

void Dialog::ensureBuilt()
{
    if (m_built)
        return;
    // The flag is set before build() runs, so an ensureBuilt() call reached from inside build()
    // returns at once instead of recursing.
    m_built = true;
    build();
}

void Dialog::setVisible(bool visible)
{
    // Only showing builds, and it builds before the base class shows, so the controls exist by the
    // first paint; hiding never triggers a build.
    if (visible)
        buildControls();
    QDialog::setVisible(visible);
}

int Dialog::titleBarRoom() const
{
    // A title bar as window managers draw it for the window's font, with its padding.
    return fontMetrics().height() + 16;
}

void Dialog::fitToScreen()
{
    const QScreen* s = screen();
    if (!s)
        return;
    // Before the window system frames the window, the margins may be zero, so the top keeps at
    // least titleBarRoom() and the other sides at least 4 pixels.
    QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    frame.setTop(std::max(frame.top(), titleBarRoom()));
    frame.setLeft(std::max(frame.left(), 4));
    frame.setRight(std::max(frame.right(), 4));
    frame.setBottom(std::max(frame.bottom(), 4));
    const QRect room = s->availableGeometry().marginsRemoved(frame);
    // The smaller of the current and the available size, clamped to the limits; a setFixedSize
    // window keeps its size even when it exceeds the room.
    const int w = std::clamp(std::min(width(), room.width()), minimumWidth(), maximumWidth());
    const int h = std::clamp(std::min(height(), room.height()), minimumHeight(), maximumHeight());
    const QRect g = geometry();
    // The upper bound is the last x that keeps width w inside the room, never left of room.left.
    // With room 0 to 1919 and w 800, x 1500 becomes 1120.
    const int x = std::clamp(g.x(), room.left(), std::max(room.left(), room.right() + 1 - w));
    const int y = std::clamp(g.y(), room.top(), std::max(room.top(), room.bottom() + 1 - h));
    // Geometry is set only on a change, which avoids a needless resize.
    if (QRect(x, y, w, h) != g)
        setGeometry(x, y, w, h);
}

void Dialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system (such as a restore); only shows that the
    // program requests refit the window.
    if (!e->spontaneous())
        fitToScreen();
}

void Dialog::setClientSize(int w, int h, bool fixed)
{
    if (fixed)
        setFixedSize(w, h);
    else
        resize(w, h);
    // Centring uses width() and height(), so it must follow the resize.
    centre();
}

void Dialog::centre()
{
    if (QScreen* s = screen()) {
        const QRect r = s->availableGeometry();
        // For an available area of 0, 0, 1920 by 1040 and a window of 400 by 300, the centre is
        // 959, 519 and the window moves to 759, 369.
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
}

void Dialog::makeHeader()
{
    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("P_Header"));
    // The current width is used here; resizeEvent() keeps the header matched afterwards.
    header->setGeometry(0, 0, width(), 69);
    useHeader(header, look::label(header, "L_SW_Code", 16, 8), look::label(header, "L_SW_Desc", 16, 42));
}

void Dialog::useHeader(QFrame* header, QLabel* code, QLabel* desc)
{
    // Form panels and coded panels land in the same members, so resizeEvent() treats both alike. A
    // form header is forced to 69 high on every resize.
    P_Header = header;
    L_SW_Code = code;
    L_SW_Desc = desc;
    P_Header->setAutoFillBackground(true);
    QPalette p = P_Header->palette();
    p.setColor(QPalette::Window, Qt::white);
    P_Header->setPalette(p);

    L_SW_Code->setFont(look::codeFont());
    QPalette lp = L_SW_Code->palette();
    lp.setColor(QPalette::WindowText, look::grey());
    L_SW_Code->setPalette(lp);
    L_SW_Code->setText(QString::fromLatin1(model::SoftwareCode));
    look::fit(L_SW_Code);

    // L_SW_Desc gets the bold font and the grey palette, but no text here.
    L_SW_Desc->setFont(look::boldFont());
    L_SW_Desc->setPalette(lp);
}

void Dialog::makeBottom(int okX, int cancelX)
{
    auto* bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("P_Bottom"));
    // The panel is placed from the current height, so the client size must be set before this
    // call.
    bottom->setGeometry(0, height() - 40, width(), 40);
    auto* ok = new QPushButton(bottom);
    ok->setObjectName(QStringLiteral("Btn_OK"));
    ok->setGeometry(okX, 6, 110, 28);
    auto* cancel = new QPushButton(bottom);
    cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    cancel->setGeometry(cancelX, 6, 110, 28);
    useBottom(bottom, ok, cancel);
}

void Dialog::useBottom(QFrame* bottom, QPushButton* ok, QPushButton* cancel)
{
    P_Bottom = bottom;
    Btn_OK = ok;
    Btn_Cancel = cancel;
}

void Dialog::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // The pointers stay null until a header or bottom exists, as in a window that is not built yet
    // or has no such panel.
    if (P_Header)
        P_Header->setGeometry(0, 0, width(), 69);
    if (P_Bottom)
        P_Bottom->setGeometry(0, height() - 40, width(), 40);
}

} // namespace cfr
