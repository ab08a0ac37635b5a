/*
 * The parameter dialog for ParGen.xml builds a LoRaWAN and an EtherNet/IP collapsible section
 * inside a scroll area, fills them from the loaded file, reads them back into a ParGen and saves
 * them after the data check. exec locks the project folder, FormShow stamps and loads the file,
 * and setValues fills the inputs without firing the user-only signals. m_shown keeps the values as
 * first shown, for the discard question and the payload comparison. On OK the data check, the
 * uplink-rule fit, the on-disk change question and the save run in that order. User choices reach
 * On_Change, which rebuilds the data-rate list, the payload field or the row layout; m_rateBand
 * remembers which band the data-rate list was built for.
 */
#include "params/ParGenWindow.h"

#include "base/FolderLock.h"
#include "params/LoRaBands.h"
#include "rules/PayloadCheck.h"
#include "text/TextTable.h"
#include "widgets/CollapsibleSection.h"
#include "widgets/HexField.h"
#include "widgets/Ipv4Entry.h"
#include "widgets/MsgBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QWheelEvent>

#include <algorithm>

using namespace cfr;

namespace {

// Layout in pixels. InputWidth matches an address row exactly: 3 × BoxStep + BoxWidth = 3 × 61 +
// 55 = 238.
constexpr int ClientWidth = 460;
constexpr int LabelX = 14;
constexpr int InputX = 191;
constexpr int InputWidth = 238;
constexpr int EditHeight = 21;
constexpr int ComboHeight = 22;
// Address boxes: 55 wide every 61 px from the input column, the dot 1 px after each box.
constexpr int BoxWidth = 55;
constexpr int BoxStep = 61;
constexpr int SectionPad = 12;
constexpr int RowStep = 28; // rows of a section are this far apart

// Check-box state as ParGen stores it, the inverse of the comparison with "1" in setValues.
QString boolText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Selects the entry whose text equals text exactly; none when there is no such entry.
void selectText(QComboBox* cb, const QString& text)
{
    // findText returns -1 for a text not in the list, so an unknown value also leaves the box
    // without a selection; the empty test skips the search for an unset value.
    cb->setCurrentIndex(text.isEmpty() ? -1 : cb->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// A data-rate text as it is drawn: the TAB inside it becomes a small gap (the text itself, which
// ParGen.xml stores, keeps it).
QString tabAsGap(QString text)
{
    // Two blanks replace each TAB, while the stored text keeps its TAB, so lookups and saving
    // still see the exact list text.
    return text.replace(QLatin1Char('\t'), QLatin1String("  "));
}

// The data-rate list: entries drawn with tabAsGap, in the closed box and in the pop-up.
class DataRateCombo : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    // Draws the frame and arrow from the unchanged option, then the label with its TAB widened, so
    // only the drawn text differs from currentText().
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        painter.setPen(palette().color(QPalette::Text));
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        painter.drawComplexControl(QStyle::CC_ComboBox, opt);
        opt.currentText = tabAsGap(opt.currentText);
        painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
    }
};

class DataRateDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Covers the pop-up rows, which the view draws and paintEvent does not.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = tabAsGap(option->text);
    }
};

// How many rules the warning about rules that no longer fit names; the rest are counted.
constexpr int ListedRules = 10;

} // namespace

// Nothing is built here; the inputs exist only after build() has run FormCreate.
TFParGen::TFParGen(QWidget* parent) : cfr::Dialog(parent)
{
    setObjectName(QStringLiteral("TFParGen"));
}

void TFParGen::build()
{
    FormCreate();
}

// The label sits 3 px below the top of its input.
QLabel* TFParGen::rowLabel(QWidget* parent, const char* name, int inputTop)
{
    return look::label(parent, name, LabelX, inputTop + 3);
}

// Only activated, which a user choice emits, reaches On_Change; setCurrentIndex from code does not
// emit it.
QComboBox* TFParGen::combo(QWidget* parent, const char* name, int top)
{
    auto* cb = new QComboBox(parent);
    cb->setObjectName(QString::fromLatin1(name));
    cb->setGeometry(InputX, top, InputWidth, ComboHeight);
    connect(cb, &QComboBox::activated, this, [this, cb] { On_Change(cb); });
    return cb;
}

// textEdited fires only for typing, not for setText, so filling the boxes in setValues triggers no
// reaction.
QLineEdit* TFParGen::edit(QLineEdit* e, const char* name, int x, int top, int width)
{
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(x, top, width, EditHeight);
    connect(e, &QLineEdit::textEdited, this, [this, e] { On_Change(e); });
    return e;
}

HexField* TFParGen::hexEdit(QWidget* parent, const char* name, int top, int digits)
{
    auto* e = new HexField(parent);
    edit(e, name, InputX, top, InputWidth);
    e->setDigits(digits);
    // m_hexEdits collects every hex field, the DevEUI included.
    m_hexEdits.append(e);
    return e;
}

Ipv4Entry* TFParGen::addressRow(QWidget* parent, const char* prefix, int top, QLineEdit** boxes)
{
    auto* row = new Ipv4Entry(parent);
    const QString name = QString::fromLatin1(prefix);
    row->setObjectName(name);
    row->setBoxPrefix(name);
    row->setBoxWidth(BoxWidth);
    row->setBoxStep(BoxStep);
    row->setDotPos(QPoint(BoxWidth + 1, 3));
    // The boxes start at 0, 61, 122 and 183 inside the row, so the row ends at the fourth box's
    // right edge.
    row->setGeometry(InputX, top, 3 * BoxStep + BoxWidth, EditHeight);
    for (int k = 0; k < 4; ++k)
        boxes[k] = row->box(k);
    return row;
}

// Builds the whole window in one pass: size limits, header and buttons, the scroll area with both
// sections, then layout, tab order and texts. The final resizeEvent(nullptr) places the scroll
// area for the initial size.
void TFParGen::FormCreate()
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(look::pixelFont("Tahoma", 11));
    setClientSize(ClientWidth, 700, false);
    setMinimumWidth(ClientWidth);
    setMaximumWidth(ClientWidth);
    // The window can shrink until only the header, the bottom panel and one section header remain.
    setMinimumHeight(69 + 40 + CollapsibleSection::HeaderHeight);
    makeHeader();
    makeBottom(217, 335);
    connect(Btn_OK, &QPushButton::clicked, this, &TFParGen::Btn_OKClick);
    // Cancel discards at once; Escape and the close box ask first (reject).
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { Dialog::reject(); });
    // Enter presses OK, except on Cancel, which it presses instead.
    Btn_OK->setAutoDefault(true);
    Btn_OK->setDefault(true);
    Btn_Cancel->setAutoDefault(true);

    CPG = new QScrollArea(this);
    CPG->setObjectName(QStringLiteral("CPG"));
    CPG->setFrameShape(QFrame::NoFrame);
    CPG->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CPG->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // With widgetResizable off, the content keeps the size stackPanels gives it, so the sections
    // decide the scroll range.
    CPG->setWidgetResizable(false);
    // Tab goes from field to field (each scrolled into view), never to the area itself.
    CPG->setFocusPolicy(Qt::NoFocus);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("CPG_Content"));
    CPG->setWidget(m_content);
    // Neither background is filled, so the dialog's background shows behind the sections.
    CPG->viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    CPG->verticalScrollBar()->setTracking(true);

    CP_LoRa = new CollapsibleSection(m_content);
    CP_LoRa->setObjectName(QStringLiteral("CP_LoRa"));
    CP_EtherNetIP = new CollapsibleSection(m_content);
    CP_EtherNetIP->setObjectName(QStringLiteral("CP_EtherNetIP"));
    // Collapsing or expanding a section changes its height, so both sections are restacked and the
    // content is resized.
    connect(CP_LoRa, &CollapsibleSection::heightChanged, this, &TFParGen::stackPanels);
    connect(CP_EtherNetIP, &CollapsibleSection::heightChanged, this, &TFParGen::stackPanels);
    buildLoRa();
    buildEtherNetIP();

    // Every wheel turn over the section group scrolls the group, whichever input lies under
    // the pointer (a drop-down list under the pointer does not change its choice).
    CPG->viewport()->installEventFilter(this);
    // Installed on the children present at this point; both sections are already built, so every
    // input gets the filter.
    for (QWidget* w : m_content->findChildren<QWidget*>())
        w->installEventFilter(this);

    // Order_TAB_Panels shows them again right after, once Move_GroupBoxs has set their heights.
    CP_LoRa->hide();
    CP_EtherNetIP->hide();
    Order_TAB_Panels();
    Move_GroupBoxs();
    setTabChain();
    Set_Lang();
    // A null event only places the scroll area and restacks the sections, skipping the base
    // handler.
    resizeEvent(nullptr);
}

void TFParGen::setTabChain()
{
    // Top to bottom as the rows stand; rows hidden for the activation method are skipped by the
    // chain itself, the disabled port as well. The read-only payload field takes clicks only.
    E_LoRa_Payload_Size->setFocusPolicy(Qt::ClickFocus);
    // m_tabChain holds the inputs without the buttons, and firstInput searches it in this order.
    m_tabChain = {CB_LoRa_RF_Band,           CB_LoRa_Network_Type,       CB_LoRa_Adaptive_DataRate,
                  CB_LoRa_DataRate,          CB_LoRa_Transmission_Type,  E_LoRa_JoinEUI,
                  CB_LoRa_Activation_Method, E_LoRa_Device_Address,      E_LoRa_Network_Session_Key,
                  E_LoRa_Application_Session_Key, E_LoRa_Application_Key, E_LoRa_DevEUI};
    for (QLineEdit* const* row : {E_EtherNetIP_IP, E_EtherNetIP_SM})
        m_tabChain << row[0] << row[1] << row[2] << row[3];
    m_tabChain << CB_EtherNetIP_GAT;
    m_tabChain << E_EtherNetIP_GAT[0] << E_EtherNetIP_GAT[1] << E_EtherNetIP_GAT[2] << E_EtherNetIP_GAT[3];
    m_tabChain << E_EtherNetIP_TunnelPort << E_EtherNetIP_NByte_In << E_EtherNetIP_NByte_Out;
    QList<QWidget*> chain = m_tabChain;
    chain << Btn_OK << Btn_Cancel;
    // setTabOrder links each widget to the next one, so the chain ends with OK and then Cancel.
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

// Hidden rows, the disabled port and the click-only payload field are passed over, and OK is
// returned when no input qualifies. isVisibleTo(this) works even before the dialog itself is
// shown.
QWidget* TFParGen::firstInput() const
{
    for (QWidget* w : m_tabChain)
        if (w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            return w;
    return Btn_OK;
}

void TFParGen::showEvent(QShowEvent* e)
{
    Dialog::showEvent(e);
    // Opened (not restored after being minimised): the focus starts on the first field.
    if (!e->spontaneous())
        focusInput(firstInput());
}

void TFParGen::buildLoRa()
{
    QWidget* b = CP_LoRa->body();
    // Stores each label and its text entry at the same index of m_labels and m_labelEntries, which
    // Set_Lang walks to set the texts.
    auto label = [this](QLabel* l, int entry) {
        m_labels.append(l);
        m_labelEntries.append(entry);
        return l;
    };
    label(rowLabel(b, "L_LoRa_RF_Band", 9), 407);
    CB_LoRa_RF_Band = combo(b, "CB_LoRa_RF_Band", 9);
    CB_LoRa_RF_Band->addItems(lora::bandNames());

    label(rowLabel(b, "L_LoRa_Network_Type", 37), 409);
    CB_LoRa_Network_Type = combo(b, "CB_LoRa_Network_Type", 37);
    CB_LoRa_Network_Type->addItems(lora::networkTypes());

    CB_LoRa_Adaptive_DataRate = new QCheckBox(b);
    CB_LoRa_Adaptive_DataRate->setObjectName(QStringLiteral("CB_LoRa_Adaptive_DataRate"));
    CB_LoRa_Adaptive_DataRate->setGeometry(LabelX, 68, 415, 17);
    connect(CB_LoRa_Adaptive_DataRate, &QCheckBox::clicked, this,
            [this] { On_Click(CB_LoRa_Adaptive_DataRate); });

    label(rowLabel(b, "L_LoRa_DataRate", 93), 485);
    // Not made through combo(), so it gets its own activated connection as well as the TAB-aware
    // drawing.
    CB_LoRa_DataRate = new DataRateCombo(b);
    CB_LoRa_DataRate->setObjectName(QStringLiteral("CB_LoRa_DataRate"));
    CB_LoRa_DataRate->setGeometry(InputX, 93, InputWidth, ComboHeight);
    connect(CB_LoRa_DataRate, &QComboBox::activated, this, [this] { On_Change(CB_LoRa_DataRate); });
    CB_LoRa_DataRate->setMaxVisibleItems(9);
    CB_LoRa_DataRate->setItemDelegate(new DataRateDelegate(CB_LoRa_DataRate));
    {
        // The pop-up is as wide as the widest text of any band, so that no text is cut.
        QAbstractItemView* view = CB_LoRa_DataRate->view();
        // Measured over every band, not only the current one, so the pop-up width stays the same
        // when the band changes.
        int widest = 0;
        for (const QString& band : lora::bandNames())
            for (const QString& t : lora::dataRateTexts(band))
                widest = std::max(widest, view->fontMetrics().horizontalAdvance(tabAsGap(t)));
        const int frame = 2 * view->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, view);
        const int scrollBar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
        // Example: widest 240, frame 2 and scroll bar 17 give 240 + 2 + 17 + 16 = 275 px.
        view->setMinimumWidth(widest + frame + scrollBar + 16);
    }

    label(rowLabel(b, "L_LoRa_Transmission_Type", 121), 487);
    CB_LoRa_Transmission_Type = combo(b, "CB_LoRa_Transmission_Type", 121);
    CB_LoRa_Transmission_Type->addItems(lora::transmissionTypes());

    label(rowLabel(b, "L_LoRa_Payload_Size", 149), 489);
    // Connected like the other edits, but being read-only it never emits textEdited;
    // Set_Max_Payload_Size alone fills it.
    E_LoRa_Payload_Size = edit(new QLineEdit(b), "E_LoRa_Payload_Size", InputX, 149, InputWidth);
    E_LoRa_Payload_Size->setReadOnly(true);

    label(rowLabel(b, "L_LoRa_JoinEUI", 177), 415);
    // The JoinEUI row stays at 177 above the activation method, and RePosition_Object_LoRa neither
    // moves nor hides it.
    E_LoRa_JoinEUI = hexEdit(b, "E_LoRa_JoinEUI", 177, 16);

    label(rowLabel(b, "L_LoRa_Activation_Method", 205), 411);
    CB_LoRa_Activation_Method = combo(b, "CB_LoRa_Activation_Method", 205);
    CB_LoRa_Activation_Method->addItems(lora::activationMethods());

    // Hex inputs (key filter, upper case as typed, at most their number of digits, helpers).
    L_LoRa_Device_Address = label(rowLabel(b, "L_LoRa_Device_Address", 233), 413);
    E_LoRa_Device_Address = hexEdit(b, "E_LoRa_Device_Address", 233, 8);
    L_LoRa_Network_Session_Key = label(rowLabel(b, "L_LoRa_Network_Session_Key", 261), 417);
    E_LoRa_Network_Session_Key = hexEdit(b, "E_LoRa_Network_Session_Key", 261, 32);
    L_LoRa_Application_Session_Key = label(rowLabel(b, "L_LoRa_Application_Session_Key", 289), 419);
    E_LoRa_Application_Session_Key = hexEdit(b, "E_LoRa_Application_Session_Key", 289, 32);
    L_LoRa_Application_Key = label(rowLabel(b, "L_LoRa_Application_Key", 317), 421);
    E_LoRa_Application_Key = hexEdit(b, "E_LoRa_Application_Key", 317, 32);
    // The DevEUI: the last row, below the rows of the activation method (placed by the layout).
    L_LoRa_DevEUI = label(rowLabel(b, "L_LoRa_DevEUI", 345), pargentext::DevEuiLabel);
    E_LoRa_DevEUI = hexEdit(b, "E_LoRa_DevEUI", 345, ParGenDevEuiDigits);
    // The payload field takes no typing (read-only) but carries the hex key filter as well.
    E_LoRa_Payload_Size->installEventFilter(this);
}

void TFParGen::buildEtherNetIP()
{
    QWidget* b = CP_EtherNetIP->body();
    // Labels and their entries are appended in pairs, keeping both lists the same length.
    m_labels << rowLabel(b, "L_EtherNetIP_IP", 9) << rowLabel(b, "L_EtherNetIP_SM", 37);
    m_labelEntries << 825 << 830;
    Ipv4Entry* ip = addressRow(b, "E_EtherNetIP_IP", 9, E_EtherNetIP_IP);
    Ipv4Entry* sm = addressRow(b, "E_EtherNetIP_SM", 37, E_EtherNetIP_SM);
    CB_EtherNetIP_GAT = new QCheckBox(b);
    CB_EtherNetIP_GAT->setObjectName(QStringLiteral("CB_EtherNetIP_GAT"));
    CB_EtherNetIP_GAT->setGeometry(LabelX, 68, 175, 17);
    connect(CB_EtherNetIP_GAT, &QCheckBox::clicked, this, [this] { On_Click(CB_EtherNetIP_GAT); });
    Ipv4Entry* gat = addressRow(b, "E_EtherNetIP_GAT", 66, E_EtherNetIP_GAT);
    // A "." runs through the twelve boxes: IP1..IP4, SM1..SM4, GAT1..GAT4.
    ip->setNext(sm);
    sm->setNext(gat);

    m_labels.append(rowLabel(b, "L_EtherNetIP_TunnelPort", 93));
    m_labelEntries.append(841);
    E_EtherNetIP_TunnelPort = edit(new QLineEdit(b), "E_EtherNetIP_TunnelPort", InputX, 93, InputWidth);
    // Fixed and disabled. It has no ParGen field, so values() never reads it.
    E_EtherNetIP_TunnelPort->setText(QStringLiteral("44818"));
    E_EtherNetIP_TunnelPort->setEnabled(false);

    m_labels.append(rowLabel(b, "L_EtherNetIP_NByte_In", 121));
    m_labelEntries.append(843);
    E_EtherNetIP_NByte_In = edit(new QLineEdit(b), "E_EtherNetIP_NByte_In", InputX, 121, InputWidth);
    m_labels.append(rowLabel(b, "L_EtherNetIP_NByte_Out", 149));
    m_labelEntries.append(845);
    E_EtherNetIP_NByte_Out = edit(new QLineEdit(b), "E_EtherNetIP_NByte_Out", InputX, 149, InputWidth);

}

void TFParGen::Order_TAB_Panels()
{
    // Shows both sections, stacks them and sets their captions.
    CP_LoRa->show();
    CP_EtherNetIP->show();
    stackPanels();
    setSectionCaptions();
}

void TFParGen::setSectionCaptions()
{
    // The captions follow the language, keeping their numbers.
    CP_LoRa->setCaption(QStringLiteral("1. ") + Txt(406));
    CP_EtherNetIP->setCaption(QStringLiteral("2. ") + Txt(824));
}

void TFParGen::stackPanels()
{
    // Sections stack from the top without gaps, each as wide as the group's client area.
    const int w = CPG->viewport()->width();
    CP_LoRa->setGeometry(0, 0, w, CP_LoRa->height());
    CP_EtherNetIP->setGeometry(0, CP_LoRa->y() + CP_LoRa->height(), w, CP_EtherNetIP->height());
    // The content is as tall as both sections together, which sets the scroll range.
    m_content->resize(w, CP_EtherNetIP->y() + CP_EtherNetIP->height());
}

void TFParGen::RePosition_Object_LoRa()
{
    // ABP shows its three rows; any other choice (or none) shows the application key instead.
    const bool abp = CB_LoRa_Activation_Method->currentText() == lora::activationMethods().value(0);
    for (QWidget* w : {static_cast<QWidget*>(L_LoRa_Device_Address), static_cast<QWidget*>(E_LoRa_Device_Address),
                       static_cast<QWidget*>(L_LoRa_Network_Session_Key), static_cast<QWidget*>(E_LoRa_Network_Session_Key),
                       static_cast<QWidget*>(L_LoRa_Application_Session_Key),
                       static_cast<QWidget*>(E_LoRa_Application_Session_Key)})
        w->setVisible(abp);
    L_LoRa_Application_Key->setVisible(!abp);
    E_LoRa_Application_Key->setVisible(!abp);
    // lowest tracks the method's last visible row, which decides where the DevEUI row goes.
    QLineEdit* lowest = E_LoRa_Application_Session_Key;
    if (!abp) {
        // The application key takes the place of the first ABP row.
        E_LoRa_Application_Key->move(InputX, E_LoRa_Device_Address->y());
        L_LoRa_Application_Key->move(LabelX, E_LoRa_Device_Address->y() + 3);
        lowest = E_LoRa_Application_Key;
    }
    // The DevEUI row follows the method's last row.
    const int devEuiTop = lowest->y() + RowStep;
    E_LoRa_DevEUI->move(InputX, devEuiTop);
    L_LoRa_DevEUI->move(LabelX, devEuiTop + 3);
    lowest = E_LoRa_DevEUI;
    // The full height is the bottom of the DevEUI box plus the section header and padding: under
    // ABP, 317 + 21 + HeaderHeight + 12.
    CP_LoRa->setFullHeight(lowest->y() + lowest->height() + CollapsibleSection::HeaderHeight + SectionPad);
}

void TFParGen::RePosition_Object_EtherNetIP()
{
    // The section ends 12 px below the output-bytes box, whose top is fixed at 149.
    CP_EtherNetIP->setFullHeight(E_EtherNetIP_NByte_Out->y() + E_EtherNetIP_NByte_Out->height()
                                 + CollapsibleSection::HeaderHeight + SectionPad);
}

void TFParGen::Move_GroupBoxs()
{
    // Both section heights are set before stackPanels, which places the sections by those heights.
    ensureBuilt();
    RePosition_Object_LoRa();
    RePosition_Object_EtherNetIP();
    stackPanels();
}

void TFParGen::Set_Lang()
{
    // Returns before the widgets exist, so a language change that arrives before the build does
    // nothing.
    if (!isBuilt())
        return;
    setWindowTitle(Txt(400));
    L_SW_Desc->setText(Txt(401));
    look::fit(L_SW_Desc);
    Btn_OK->setText(Txt(402));
    Btn_OK->setToolTip(look::plainTip(Txt(404)));
    Btn_Cancel->setText(Txt(403));
    Btn_Cancel->setToolTip(look::plainTip(Txt(405)));

    setSectionCaptions();

    // Label i goes with entry i, as buildLoRa and buildEtherNetIP appended them.
    for (int i = 0; i < m_labels.size(); ++i) {
        m_labels[i]->setText(Txt(m_labelEntries[i]));
        look::fit(m_labels[i]);
    }
    CB_LoRa_Adaptive_DataRate->setText(Txt(483));
    CB_EtherNetIP_GAT->setText(Txt(835));
    // A check-box caption longer than its set width widens the box rather than being cut.
    for (QCheckBox* cb : {CB_LoRa_Adaptive_DataRate, CB_EtherNetIP_GAT})
        cb->resize(std::max(cb->width(), cb->sizeHint().width()), std::max(17, cb->sizeHint().height()));

    const std::pair<QWidget*, int> hints[] = {
        {CB_LoRa_RF_Band, 408},
        {CB_LoRa_Network_Type, 410},
        {CB_LoRa_Adaptive_DataRate, 484},
        {CB_LoRa_DataRate, 486},
        {CB_LoRa_Transmission_Type, 488},
        {E_LoRa_Payload_Size, 490},
        {CB_LoRa_Activation_Method, 412},
        {CB_EtherNetIP_GAT, 836},
        {E_EtherNetIP_TunnelPort, 842},
        {E_EtherNetIP_NByte_In, 844},
        {E_EtherNetIP_NByte_Out, 846},
    };
    for (const auto& [w, entry] : hints)
        w->setToolTip(look::plainTip(Txt(entry)));
    // A hex field's hint stays above its short-field line.
    const std::pair<HexField*, int> hexHints[] = {
        {E_LoRa_JoinEUI, 416},
        {E_LoRa_Device_Address, 414},
        {E_LoRa_Network_Session_Key, 418},
        {E_LoRa_Application_Session_Key, 420},
        {E_LoRa_Application_Key, 422},
        {E_LoRa_DevEUI, pargentext::DevEuiHint},
    };
    for (const auto& [e, entry] : hexHints)
        e->setHint(Txt(entry));
    // Each octet box has its own hint: the IP boxes from entry 826, the mask boxes from 831 and
    // the gateway boxes from 837, one entry per octet.
    for (int k = 0; k < 4; ++k) {
        E_EtherNetIP_IP[k]->setToolTip(look::plainTip(Txt(826 + k)));
        E_EtherNetIP_SM[k]->setToolTip(look::plainTip(Txt(831 + k)));
        E_EtherNetIP_GAT[k]->setToolTip(look::plainTip(Txt(837 + k)));
    }
}

void TFParGen::resizeEvent(QResizeEvent* e)
{
    // FormCreate calls this with nullptr, so the base handler runs only for a real event.
    if (e)
        Dialog::resizeEvent(e);
    // A resize can arrive before FormCreate has made the scroll area.
    if (!CPG)
        return;
    // The section group takes the height between the title and button panels.
    CPG->setGeometry(0, 69, width(), std::max(0, height() - 69 - 40));
    stackPanels();
}

// ---- Loading, values, saving --------------------------------------------------------------

int TFParGen::exec()
{
    // Another program writing the configuration meanwhile (a batch run, a second configurator)
    // would be overwritten on OK, or overwrite it: the window does not open while it holds the lock.
    FolderLock lock(m_project.Project_Dir);
    // The lock lives until exec returns, so it is held the whole time the dialog is open. Only a
    // lock held elsewhere refuses the window; every other outcome goes on.
    if (lock.tryLock() == FolderLock::Outcome::HeldElsewhere) {
        MsgBox::error(this, windowRefusedMessage(lock));
        return QDialog::Rejected;
    }
    // FormShow has already reported a file that could not be read or parsed.
    if (!FormShow())
        return QDialog::Rejected;
    return Dialog::exec();
}

bool TFParGen::FormShow()
{
    ensureBuilt();
    // Stamped before it is read: a change between the two is then seen as one on OK.
    m_loaded = FileStamp::of(m_project.parGenFile);
    const ParGenLoad load = loadParGen(m_project.parGenFile);
    // Only Unreadable and Malformed files stop the window; a missing file shows the defaults.
    if (!load.usable()) {
        MsgBox::error(this, fileErrorText(load.result.error));
        return false;
    }
    setValues(load.values);
    // Read back from the inputs rather than taken from load.values, so it equals values() exactly
    // until the user changes something.
    m_shown = values();
    return true;
}

void TFParGen::setValues(const ParGen& v)
{
    ensureBuilt();
    // Program changes: the user-only signals the handlers listen to are not emitted, so no
    // reaction runs while the controls are filled.
    selectText(CB_LoRa_RF_Band, v.LoRa_RF_Band);
    // Must follow the band: the data-rate list is rebuilt for the band just selected, and
    // m_rateBand set to it, before the stored data rate is looked up.
    Change_LoRa_DataRate();
    // A data rate that is empty or not in this band's list clears the entry-0 selection that
    // Change_LoRa_DataRate made.
    selectText(CB_LoRa_DataRate, v.LoRa_DataRate);
    selectText(CB_LoRa_Network_Type, v.LoRa_Network_Type);
    CB_LoRa_Adaptive_DataRate->setChecked(v.LoRa_Adaptive_DataRate == QLatin1String("1"));
    selectText(CB_LoRa_Transmission_Type, v.LoRa_Transmission_Type);
    // Set_Max_Payload_Size replaces this text at the end, so the shown payload is always the table
    // value for the shown pair.
    E_LoRa_Payload_Size->setText(v.LoRa_Payload_Size);
    selectText(CB_LoRa_Activation_Method, v.LoRa_Activation_Method);
    E_LoRa_Device_Address->setText(v.LoRa_Device_Address);
    E_LoRa_JoinEUI->setText(v.LoRa_JoinEUI);
    E_LoRa_Network_Session_Key->setText(v.LoRa_Network_Session_Key);
    E_LoRa_Application_Session_Key->setText(v.LoRa_Application_Session_Key);
    E_LoRa_Application_Key->setText(v.LoRa_Application_Key);
    E_LoRa_DevEUI->setText(v.LoRa_DevEUI);
    const QString ip[4] = {v.EtherNetIP_IP1, v.EtherNetIP_IP2, v.EtherNetIP_IP3, v.EtherNetIP_IP4};
    const QString sm[4] = {v.EtherNetIP_SM1, v.EtherNetIP_SM2, v.EtherNetIP_SM3, v.EtherNetIP_SM4};
    const QString gat[4] = {v.EtherNetIP_GAT1, v.EtherNetIP_GAT2, v.EtherNetIP_GAT3, v.EtherNetIP_GAT4};
    for (int k = 0; k < 4; ++k) {
        E_EtherNetIP_IP[k]->setText(ip[k]);
        E_EtherNetIP_SM[k]->setText(sm[k]);
        E_EtherNetIP_GAT[k]->setText(gat[k]);
    }
    CB_EtherNetIP_GAT->setChecked(v.EtherNetIP_EN_GAT == QLatin1String("1"));
    E_EtherNetIP_NByte_In->setText(v.EtherNetIP_NB_Input);
    E_EtherNetIP_NByte_Out->setText(v.EtherNetIP_NB_Output);

    // Lays out the rows for the activation method just selected.
    Move_GroupBoxs();
    Set_Max_Payload_Size();
}

ParGen TFParGen::values() const
{
    // ensureBuilt is not const, hence the cast; reading the values first makes sure the widgets
    // exist.
    const_cast<TFParGen*>(this)->ensureBuilt();
    ParGen v;
    v.LoRa_RF_Band = CB_LoRa_RF_Band->currentText();
    v.LoRa_Network_Type = CB_LoRa_Network_Type->currentText();
    v.LoRa_Adaptive_DataRate = boolText(CB_LoRa_Adaptive_DataRate->isChecked());
    v.LoRa_DataRate = CB_LoRa_DataRate->currentText();
    v.LoRa_Transmission_Type = CB_LoRa_Transmission_Type->currentText();
    v.LoRa_Payload_Size = E_LoRa_Payload_Size->text();
    v.LoRa_Activation_Method = CB_LoRa_Activation_Method->currentText();
    v.LoRa_Device_Address = E_LoRa_Device_Address->text();
    v.LoRa_JoinEUI = E_LoRa_JoinEUI->text();
    v.LoRa_Network_Session_Key = E_LoRa_Network_Session_Key->text();
    v.LoRa_Application_Session_Key = E_LoRa_Application_Session_Key->text();
    v.LoRa_Application_Key = E_LoRa_Application_Key->text();
    // Taken as typed; an empty box means no DevEUI is given.
    v.LoRa_DevEUI = E_LoRa_DevEUI->text();
    v.EtherNetIP_IP1 = E_EtherNetIP_IP[0]->text();
    v.EtherNetIP_IP2 = E_EtherNetIP_IP[1]->text();
    v.EtherNetIP_IP3 = E_EtherNetIP_IP[2]->text();
    v.EtherNetIP_IP4 = E_EtherNetIP_IP[3]->text();
    v.EtherNetIP_SM1 = E_EtherNetIP_SM[0]->text();
    v.EtherNetIP_SM2 = E_EtherNetIP_SM[1]->text();
    v.EtherNetIP_SM3 = E_EtherNetIP_SM[2]->text();
    v.EtherNetIP_SM4 = E_EtherNetIP_SM[3]->text();
    v.EtherNetIP_GAT1 = E_EtherNetIP_GAT[0]->text();
    v.EtherNetIP_GAT2 = E_EtherNetIP_GAT[1]->text();
    v.EtherNetIP_GAT3 = E_EtherNetIP_GAT[2]->text();
    v.EtherNetIP_GAT4 = E_EtherNetIP_GAT[3]->text();
    v.EtherNetIP_EN_GAT = boolText(CB_EtherNetIP_GAT->isChecked());
    v.EtherNetIP_NB_Input = E_EtherNetIP_NByte_In->text();
    v.EtherNetIP_NB_Output = E_EtherNetIP_NByte_Out->text();
    return v;
}

bool TFParGen::Controllo_Dati()
{
    // Only the first failing rule is shown, and the focus moves to its input so the user can
    // correct it there.
    if (const std::optional<CheckFailure> f = checkParGen(values())) {
        MsgBox::error(this, f->message);
        // The user goes on where the message points.
        if (QWidget* input = inputOf(f->entry))
            focusInput(input);
        return false;
    }
    return true;
}

QWidget* TFParGen::inputOf(int entry) const
{
    const_cast<TFParGen*>(this)->ensureBuilt();
    // Entries 850 to 861 map by offset: 856 gives mask box 2, the third octet.
    if (entry >= 850 && entry <= 853)
        return E_EtherNetIP_IP[entry - 850];
    if (entry >= 854 && entry <= 857)
        return E_EtherNetIP_SM[entry - 854];
    if (entry >= 858 && entry <= 861)
        return E_EtherNetIP_GAT[entry - 858];
    switch (entry) {
    case 493: return CB_LoRa_RF_Band;
    case 494: return CB_LoRa_Network_Type;
    case 495: return CB_LoRa_DataRate;
    case 496: return CB_LoRa_Transmission_Type;
    case 497: return CB_LoRa_DataRate; // the payload field follows the data rate
    case 499: return CB_LoRa_Activation_Method;
    case 500: return E_LoRa_Device_Address;
    case 501: return E_LoRa_JoinEUI;
    case 502: return E_LoRa_Network_Session_Key;
    case 503: return E_LoRa_Application_Session_Key;
    case 504: return E_LoRa_Application_Key;
    case 863: return E_EtherNetIP_NByte_In;
    case 864: return E_EtherNetIP_NByte_Out;
    case pargentext::DevEuiLength: return E_LoRa_DevEUI;
    }
    // Entries without an input of their own give null, and focusInput then does nothing.
    return nullptr;
}

void TFParGen::focusInput(QWidget* input)
{
    if (!input)
        return;
    // A collapsed section is opened first; otherwise its input could not be scrolled to or given
    // the focus.
    for (CollapsibleSection* s : {CP_LoRa, CP_EtherNetIP})
        if (s->isAncestorOf(input) && s->isCollapsed())
            s->setCollapsed(false);
    CPG->ensureWidgetVisible(input);
    input->setFocus(Qt::OtherFocusReason);
    // Selecting all lets the user type over the rejected value at once.
    if (auto* e = qobject_cast<QLineEdit*>(input))
        e->selectAll();
}

bool TFParGen::hasUnsavedChanges() const
{
    // Compares every field, the DevEUI included, with m_shown; before the build nothing can have
    // been edited.
    return isBuilt() && values() != m_shown;
}

void TFParGen::reject()
{
    // Asks only while the window is visible and something differs; answering no keeps the window
    // open.
    if (isVisible() && hasUnsavedChanges() && !MsgBox::question(this, Txt(pargentext::DiscardQuestion)))
        return;
    Dialog::reject();
}

bool TFParGen::rulesStillFit(const ParGen& v)
{
    // Only a lower payload size can make saved rules stop fitting.
    const int now = parGenInt(v.LoRa_Payload_Size);
    // Example: shown 242 and now 51 goes on to read the rule file, while now 242 or more returns
    // at once. A shown payload that is not a number reads as -1, so no value counts as lower.
    if (now >= parGenInt(m_shown.LoRa_Payload_Size))
        return true;
    const QList<UplinkRuleOver> over = uplinkRulesOver(m_project.ruleFile, now);
    if (over.isEmpty())
        return true;
    // %1 receives the payload size and %2 that size less 2, never below 0.
    QStringList lines{Txt(pargentext::RulesNoLongerFit).arg(QString::number(now), QString::number(std::max(now - 2, 0)))};
    // At most ListedRules lines, each Num. Byte text cut to 40 characters; 14 rules over the limit
    // give 10 lines and a MoreRules line with 4.
    for (qsizetype i = 0; i < std::min<qsizetype>(over.size(), ListedRules); ++i)
        lines << Txt(pargentext::RuleNeedsBytes).arg(QString::number(over[i].rule), over[i].numByte.left(40));
    if (over.size() > ListedRules)
        lines << Txt(pargentext::MoreRules).arg(QString::number(over.size() - ListedRules));
    lines << Txt(pargentext::SaveAnyway);
    return MsgBox::question(this, lines.join(QLatin1Char('\n')));
}

void TFParGen::Btn_OKClick()
{
    // Invalid data never reaches the rule check or the file, and the disk-change question comes
    // last, just before writing.
    if (!Controllo_Dati())
        return;
    const ParGen v = values();
    if (!rulesStillFit(v))
        return;
    // Compares the file with the stamp taken in FormShow; an empty text means there is nothing to
    // ask, otherwise the user must agree to overwrite.
    const QString changed = changedOnDiskQuestion(m_project.parGenFile, m_loaded);
    if (!changed.isEmpty() && !MsgBox::question(this, changed))
        return;
    QString error;
    // A failed save keeps the window open with the values as typed.
    if (!saveParGen(m_project.parGenFile, v, &error)) {
        MsgBox::error(this, error);
        return;
    }
    accept();
}

// ---- Data rate and payload ----------------------------------------------------------------

void TFParGen::Change_LoRa_DataRate()
{
    ensureBuilt();
    // Mutes every signal of the box while it is emptied and refilled.
    const QSignalBlocker block(CB_LoRa_DataRate);
    CB_LoRa_DataRate->clear();
    // Records the band the list now belongs to; On_Change compares the band box against it.
    m_rateBand = CB_LoRa_RF_Band->currentText();
    CB_LoRa_DataRate->addItems(lora::dataRateTexts(m_rateBand));
    // Entry 0 is selected whenever the band has data rates; an unknown or empty band leaves an
    // empty list with no selection.
    CB_LoRa_DataRate->setCurrentIndex(CB_LoRa_DataRate->count() > 0 ? 0 : -1);
}

int TFParGen::Find_Max_PayLoad() const
{
    const_cast<TFParGen*>(this)->ensureBuilt();
    // Empty or unknown texts give 0, which Set_Max_Payload_Size shows as "0".
    return lora::Find_Max_PayLoad(CB_LoRa_RF_Band->currentText(), CB_LoRa_DataRate->currentText());
}

void TFParGen::Set_Max_Payload_Size()
{
    E_LoRa_Payload_Size->setText(QString::number(Find_Max_PayLoad()));
}

// ---- Change dispatch ----------------------------------------------------------------------

void TFParGen::On_Change(QWidget* sender)
{
    // Only these three inputs react; edits and the other boxes also call this function but fall
    // through. reacted is emitted after each reaction.
    if (sender == CB_LoRa_Activation_Method) {
        Move_GroupBoxs();
        emit reacted(sender);
    } else if (sender == CB_LoRa_RF_Band) {
        // Choosing the band already shown keeps the chosen data rate.
        if (CB_LoRa_RF_Band->currentText() == m_rateBand)
            return;
        // The list is rebuilt before the payload, because the payload is read from the new
        // data-rate selection.
        Change_LoRa_DataRate();
        Set_Max_Payload_Size();
        emit reacted(sender);
    } else if (sender == CB_LoRa_DataRate) {
        Set_Max_Payload_Size();
        emit reacted(sender);
    }
}

void TFParGen::On_Click(QWidget*)
{
    // Neither check box enables or disables other inputs.
}

// ---- Keyboard filter, wheel ---------------------------------------------------------------

bool TFParGen::OnKeyPress(QLineEdit* box, QKeyEvent* k)
{
    // True means the key is refused, and eventFilter then consumes the event.
    return hexKeyRefused(box, k);
}

bool TFParGen::FormMouseWheel(const QPoint& globalPos, int delta)
{
    ensureBuilt();
    const QPoint p = CPG->viewport()->mapFromGlobal(globalPos);
    // Outside the viewport the wheel gets its normal handling.
    if (!CPG->viewport()->rect().contains(p))
        return false;
    const int lines = QApplication::wheelScrollLines();
    // A zero delta or a system setting of no lines consumes the turn without scrolling.
    if (lines < 1 || delta == 0)
        return true;
    QScrollBar* sb = CPG->verticalScrollBar();
    // Only the sign of delta counts. One notch up (delta 120) with 3 wheel lines scrolls three
    // single steps up, and a larger delta scrolls no further.
    for (int i = 0; i < lines; ++i)
        sb->triggerAction(delta > 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
    return true;
}

bool TFParGen::eventFilter(QObject* watched, QEvent* event)
{
    // The sections follow the viewport's width, so a viewport resize restacks them; the event
    // still goes on to the base filter.
    if (event->type() == QEvent::Resize && watched == CPG->viewport())
        stackPanels();
    if (event->type() == QEvent::Wheel) {
        auto* we = static_cast<QWheelEvent*>(event);
        // Returning true stops the event before the watched widget handles it; false lets it
        // through unchanged.
        if (FormMouseWheel(we->globalPosition().toPoint(), we->angleDelta().y())) {
            we->accept();
            return true;
        }
        return false;
    }
    // Key presses on the payload field go through the hex key filter; all other events go to the
    // base filter.
    if (event->type() == QEvent::KeyPress && watched == E_LoRa_Payload_Size)
        return OnKeyPress(E_LoRa_Payload_Size, static_cast<QKeyEvent*>(event));
    return Dialog::eventFilter(watched, event);
}
