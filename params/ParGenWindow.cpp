#include "params/ParGenWindow.h"

#include "base/RandomHex.h"
#include "params/LoRaBands.h"
#include "text/TextTable.h"
#include "widgets/MsgBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>
#include <memory>

namespace cfr {

namespace {

QFont pixelFont(const char* family, int px, bool bold = false)
{
    QFont f = QApplication::font();
    const QString fam = QString::fromLatin1(family);
    f.setFamilies({fam, f.family()});
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

QColor headerGradient() { return QColor(231, 216, 216); }

} // namespace

QString hexCopyText(const QString& hex, HexCopy mode)
{
    if (mode == HexCopy::Msb)
        return hex;
    const QString even = hex.size() % 2 ? QStringLiteral("0") + hex : hex;
    QStringList bytes;
    for (qsizetype i = 0; i < even.size(); i += 2)
        bytes << even.mid(i, 2);
    if (mode == HexCopy::Lsb) {
        std::reverse(bytes.begin(), bytes.end());
        return bytes.join(QString());
    }
    // C array: the bytes in the order shown (most significant first), e.g. { 0x01, 0x02 }.
    if (bytes.isEmpty())
        return QStringLiteral("{ }");
    for (QString& b : bytes)
        b.prepend(QStringLiteral("0x"));
    return QStringLiteral("{ ") + bytes.join(QStringLiteral(", ")) + QStringLiteral(" }");
}

CategoryPanel::CategoryPanel(QWidget* parent) : QWidget(parent), m_body(new QWidget(this))
{
    setMouseTracking(true);
    m_body->setObjectName(QStringLiteral("body"));
    m_body->move(0, HeaderHeight);
}

void CategoryPanel::setCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

void CategoryPanel::setFullHeight(int h)
{
    m_fullHeight = h;
    applyHeight();
}

void CategoryPanel::setCollapsed(bool collapsed)
{
    if (m_collapsed == collapsed)
        return;
    m_collapsed = collapsed;
    applyHeight();
}

void CategoryPanel::applyHeight()
{
    const int h = m_collapsed ? HeaderHeight : m_fullHeight;
    m_body->setVisible(!m_collapsed);
    if (h != height()) {
        resize(width(), h);
        emit heightChanged();
    }
}

void CategoryPanel::resizeEvent(QResizeEvent*)
{
    m_body->resize(width(), std::max(0, m_fullHeight - HeaderHeight));
}

void CategoryPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect header(0, 0, width(), HeaderHeight);
    QLinearGradient g(header.topLeft(), header.bottomLeft());
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, headerGradient());
    p.fillRect(header, g);
    p.setPen(headerGradient().darker(115));
    p.drawLine(header.bottomLeft(), header.bottomRight());

    p.setFont(pixelFont("Verdana", 15, true));
    p.setPen(look::grey());
    p.drawText(header.adjusted(8, 0, -30, 0), Qt::AlignVCenter | Qt::AlignLeft, m_caption);

    // Chevron at the right: pointing up while expanded (click to collapse), down while collapsed.
    QPen pen(m_hover ? QColor(Qt::red) : look::grey(), 2);
    p.setPen(pen);
    p.setRenderHint(QPainter::Antialiasing);
    const int cx = width() - 16, cy = HeaderHeight / 2;
    const int d = m_collapsed ? 1 : -1;
    p.drawPolyline(QPolygon({QPoint(cx - 5, cy - 2 * d), QPoint(cx, cy + 3 * d), QPoint(cx + 5, cy - 2 * d)}));
}

void CategoryPanel::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && e->position().y() < HeaderHeight)
        setCollapsed(!m_collapsed);
    QWidget::mousePressEvent(e);
}

void CategoryPanel::mouseMoveEvent(QMouseEvent* e)
{
    const bool hover = e->position().y() < HeaderHeight && e->position().x() >= width() - 30;
    if (hover != m_hover) {
        m_hover = hover;
        update();
    }
    QWidget::mouseMoveEvent(e);
}

void CategoryPanel::leaveEvent(QEvent* e)
{
    if (m_hover) {
        m_hover = false;
        update();
    }
    QWidget::leaveEvent(e);
}

} // namespace cfr

using namespace cfr;

namespace {

constexpr int ClientWidth = 460;
constexpr int LabelX = 14;
constexpr int InputX = 191;
constexpr int InputWidth = 238;
constexpr int EditHeight = 21;
constexpr int ComboHeight = 22;
constexpr int BoxX[4] = {191, 252, 313, 374};
constexpr int DotX[3] = {247, 308, 369};
constexpr int BoxWidth = 55;
constexpr int SectionPad = 12;
constexpr const char* HexLength = "cfrHexLength";
constexpr const char* HintEntry = "cfrHintEntry";
constexpr const char* ShortMark = "cfrShort";

// Texts of the hex-field helpers.
constexpr int TxtGenerateRandom = 980;
constexpr int TxtCopyMsb = 981;
constexpr int TxtCopyLsb = 982;
constexpr int TxtCopyCArray = 983;
constexpr int TxtDigitsOf = 984; // "%1 of %2 hex digits entered"

QString boolText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

bool isHexChar(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// Selects the entry whose text equals text exactly; none when there is no such entry.
void selectText(QComboBox* cb, const QString& text)
{
    cb->setCurrentIndex(text.isEmpty() ? -1 : cb->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

} // namespace

TFParGen::TFParGen(QWidget* parent) : cfr::Dialog(parent)
{
    setObjectName(QStringLiteral("TFParGen"));
}

void TFParGen::build()
{
    FormCreate();
}

QLabel* TFParGen::rowLabel(QWidget* parent, const char* name, int inputTop)
{
    return look::label(parent, name, LabelX, inputTop + 3);
}

QComboBox* TFParGen::combo(QWidget* parent, const char* name, int top)
{
    auto* cb = new QComboBox(parent);
    cb->setObjectName(QString::fromLatin1(name));
    cb->setGeometry(InputX, top, InputWidth, ComboHeight);
    connect(cb, &QComboBox::activated, this, [this, cb] { On_Change(cb); });
    return cb;
}

QLineEdit* TFParGen::edit(QWidget* parent, const char* name, int x, int top, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(x, top, width, EditHeight);
    connect(e, &QLineEdit::textEdited, this, [this, e] { On_Change(e); });
    return e;
}

void TFParGen::FormCreate()
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(pixelFont("Tahoma", 11));
    setClientSize(ClientWidth, 700, false);
    setMinimumWidth(ClientWidth);
    setMaximumWidth(ClientWidth);
    setMinimumHeight(69 + 40 + CategoryPanel::HeaderHeight);
    makeHeader();
    makeBottom(217, 335);
    connect(Btn_OK, &QPushButton::clicked, this, &TFParGen::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Btn_OK->setAutoDefault(false);
    Btn_Cancel->setAutoDefault(false);

    CPG = new QScrollArea(this);
    CPG->setObjectName(QStringLiteral("CPG"));
    CPG->setFrameShape(QFrame::NoFrame);
    CPG->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CPG->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    CPG->setWidgetResizable(false);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("CPG_Content"));
    CPG->setWidget(m_content);
    CPG->viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    CPG->verticalScrollBar()->setTracking(true);

    CP_LoRa = new CategoryPanel(m_content);
    CP_LoRa->setObjectName(QStringLiteral("CP_LoRa"));
    CP_EtherNetIP = new CategoryPanel(m_content);
    CP_EtherNetIP->setObjectName(QStringLiteral("CP_EtherNetIP"));
    connect(CP_LoRa, &CategoryPanel::heightChanged, this, &TFParGen::stackPanels);
    connect(CP_EtherNetIP, &CategoryPanel::heightChanged, this, &TFParGen::stackPanels);
    buildLoRa();
    buildEtherNetIP();

    // Every wheel turn over the section group scrolls the group, whichever input lies under
    // the pointer (a drop-down list under the pointer does not change its choice).
    CPG->viewport()->installEventFilter(this);
    for (QWidget* w : m_content->findChildren<QWidget*>())
        w->installEventFilter(this);

    CP_LoRa->hide();
    CP_EtherNetIP->hide();
    Order_TAB_Panels();
    Move_GroupBoxs();
    Set_Lang();
    resizeEvent(nullptr);
}

void TFParGen::buildLoRa()
{
    QWidget* b = CP_LoRa->body();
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
    CB_LoRa_DataRate = combo(b, "CB_LoRa_DataRate", 93);
    CB_LoRa_DataRate->setMaxVisibleItems(9);

    label(rowLabel(b, "L_LoRa_Transmission_Type", 121), 487);
    CB_LoRa_Transmission_Type = combo(b, "CB_LoRa_Transmission_Type", 121);
    CB_LoRa_Transmission_Type->addItems(lora::transmissionTypes());

    label(rowLabel(b, "L_LoRa_Payload_Size", 149), 489);
    E_LoRa_Payload_Size = edit(b, "E_LoRa_Payload_Size", InputX, 149, InputWidth);
    E_LoRa_Payload_Size->setReadOnly(true);

    label(rowLabel(b, "L_LoRa_JoinEUI", 177), 415);
    E_LoRa_JoinEUI = edit(b, "E_LoRa_JoinEUI", InputX, 177, InputWidth);

    label(rowLabel(b, "L_LoRa_Activation_Method", 205), 411);
    CB_LoRa_Activation_Method = combo(b, "CB_LoRa_Activation_Method", 205);
    CB_LoRa_Activation_Method->addItems(lora::activationMethods());

    L_LoRa_Device_Address = label(rowLabel(b, "L_LoRa_Device_Address", 233), 413);
    E_LoRa_Device_Address = edit(b, "E_LoRa_Device_Address", InputX, 233, InputWidth);
    L_LoRa_Network_Session_Key = label(rowLabel(b, "L_LoRa_Network_Session_Key", 261), 417);
    E_LoRa_Network_Session_Key = edit(b, "E_LoRa_Network_Session_Key", InputX, 261, InputWidth);
    L_LoRa_Application_Session_Key = label(rowLabel(b, "L_LoRa_Application_Session_Key", 289), 419);
    E_LoRa_Application_Session_Key = edit(b, "E_LoRa_Application_Session_Key", InputX, 289, InputWidth);
    L_LoRa_Application_Key = label(rowLabel(b, "L_LoRa_Application_Key", 317), 421);
    E_LoRa_Application_Key = edit(b, "E_LoRa_Application_Key", InputX, 317, InputWidth);

    // Hex inputs: hex key filter, upper case as typed, at most their number of digits.
    const std::pair<QLineEdit*, int> hex[] = {{E_LoRa_JoinEUI, 16},
                                              {E_LoRa_Device_Address, 8},
                                              {E_LoRa_Network_Session_Key, 32},
                                              {E_LoRa_Application_Session_Key, 32},
                                              {E_LoRa_Application_Key, 32}};
    for (const auto& [e, len] : hex) {
        e->setProperty(HexLength, len);
        m_hexEdits.append(e);
        connect(e, &QLineEdit::textEdited, this, [this, e = e] { hexEdited(e); });
        e->installEventFilter(this);
        e->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(e, &QWidget::customContextMenuRequested, this, [this, e = e](const QPoint& pos) {
            const std::unique_ptr<QMenu> menu(hexMenu(e));
            menu->exec(e->mapToGlobal(pos));
        });
    }
    E_LoRa_Payload_Size->installEventFilter(this);

    QWidget* order[] = {CB_LoRa_RF_Band,           CB_LoRa_Network_Type,       CB_LoRa_Adaptive_DataRate,
                        CB_LoRa_DataRate,          CB_LoRa_Transmission_Type,  E_LoRa_Payload_Size,
                        CB_LoRa_Activation_Method, E_LoRa_Device_Address,      E_LoRa_JoinEUI,
                        E_LoRa_Network_Session_Key, E_LoRa_Application_Session_Key, E_LoRa_Application_Key};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TFParGen::buildEtherNetIP()
{
    QWidget* b = CP_EtherNetIP->body();
    auto addressRow = [this, b](const char* labelName, int entry, const char* prefix, int top, QLineEdit** boxes) {
        if (labelName) {
            m_labels.append(rowLabel(b, labelName, top));
            m_labelEntries.append(entry);
        }
        for (int k = 0; k < 4; ++k) {
            const QByteArray name = QByteArray(prefix) + QByteArray::number(k + 1);
            boxes[k] = edit(b, name.constData(), BoxX[k], top, BoxWidth);
            boxes[k]->installEventFilter(this);
            m_dotChain.append(boxes[k]);
        }
        for (int k = 0; k < 3; ++k) {
            QLabel* dot = look::label(b, "L_Dot", DotX[k], top + 3);
            dot->setText(QStringLiteral("."));
            look::fit(dot);
        }
    };
    addressRow("L_EtherNetIP_IP", 825, "E_EtherNetIP_IP", 9, E_EtherNetIP_IP);
    addressRow("L_EtherNetIP_SM", 830, "E_EtherNetIP_SM", 37, E_EtherNetIP_SM);
    CB_EtherNetIP_GAT = new QCheckBox(b);
    CB_EtherNetIP_GAT->setObjectName(QStringLiteral("CB_EtherNetIP_GAT"));
    CB_EtherNetIP_GAT->setGeometry(LabelX, 68, 175, 17);
    connect(CB_EtherNetIP_GAT, &QCheckBox::clicked, this, [this] { On_Click(CB_EtherNetIP_GAT); });
    addressRow(nullptr, 0, "E_EtherNetIP_GAT", 66, E_EtherNetIP_GAT);

    m_labels.append(rowLabel(b, "L_EtherNetIP_TunnelPort", 93));
    m_labelEntries.append(841);
    E_EtherNetIP_TunnelPort = edit(b, "E_EtherNetIP_TunnelPort", InputX, 93, InputWidth);
    E_EtherNetIP_TunnelPort->setText(QStringLiteral("44818"));
    E_EtherNetIP_TunnelPort->setEnabled(false);

    m_labels.append(rowLabel(b, "L_EtherNetIP_NByte_In", 121));
    m_labelEntries.append(843);
    E_EtherNetIP_NByte_In = edit(b, "E_EtherNetIP_NByte_In", InputX, 121, InputWidth);
    m_labels.append(rowLabel(b, "L_EtherNetIP_NByte_Out", 149));
    m_labelEntries.append(845);
    E_EtherNetIP_NByte_Out = edit(b, "E_EtherNetIP_NByte_Out", InputX, 149, InputWidth);

    QList<QWidget*> order(m_dotChain.begin(), m_dotChain.end());
    order.insert(8, CB_EtherNetIP_GAT);
    order << E_EtherNetIP_TunnelPort << E_EtherNetIP_NByte_In << E_EtherNetIP_NByte_Out;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TFParGen::Order_TAB_Panels()
{
    CP_LoRa->show();
    CP_EtherNetIP->show();
    stackPanels();
    CP_LoRa->setCaption(QStringLiteral("1. ") + Txt(406));
    CP_EtherNetIP->setCaption(QStringLiteral("2. ") + Txt(824));
}

void TFParGen::stackPanels()
{
    // Sections stack from the top without gaps, each as wide as the group's client area.
    const int w = CPG->viewport()->width();
    CP_LoRa->setGeometry(0, 0, w, CP_LoRa->height());
    CP_EtherNetIP->setGeometry(0, CP_LoRa->y() + CP_LoRa->height(), w, CP_EtherNetIP->height());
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
    QLineEdit* lowest = E_LoRa_Application_Session_Key;
    if (!abp) {
        // The application key takes the place of the first ABP row.
        E_LoRa_Application_Key->move(InputX, E_LoRa_Device_Address->y());
        L_LoRa_Application_Key->move(LabelX, E_LoRa_Device_Address->y() + 3);
        lowest = E_LoRa_Application_Key;
    }
    CP_LoRa->setFullHeight(lowest->y() + lowest->height() + CategoryPanel::HeaderHeight + SectionPad);
}

void TFParGen::RePosition_Object_EtherNetIP()
{
    CP_EtherNetIP->setFullHeight(E_EtherNetIP_NByte_Out->y() + E_EtherNetIP_NByte_Out->height()
                                 + CategoryPanel::HeaderHeight + SectionPad);
}

void TFParGen::Move_GroupBoxs()
{
    ensureBuilt();
    RePosition_Object_LoRa();
    RePosition_Object_EtherNetIP();
    stackPanels();
}

void TFParGen::Set_Lang()
{
    if (!isBuilt())
        return;
    setWindowTitle(Txt(400));
    L_SW_Desc->setText(Txt(401));
    look::fit(L_SW_Desc);
    Btn_OK->setText(Txt(402));
    Btn_OK->setToolTip(Txt(404));
    Btn_Cancel->setText(Txt(403));
    Btn_Cancel->setToolTip(Txt(405));

    // Section captions follow the language too, keeping their numbers.
    CP_LoRa->setCaption(QStringLiteral("1. ") + Txt(406));
    CP_EtherNetIP->setCaption(QStringLiteral("2. ") + Txt(824));

    for (int i = 0; i < m_labels.size(); ++i) {
        m_labels[i]->setText(Txt(m_labelEntries[i]));
        look::fit(m_labels[i]);
    }
    CB_LoRa_Adaptive_DataRate->setText(Txt(483));
    CB_EtherNetIP_GAT->setText(Txt(835));
    // A check-box caption longer than its stated width widens the box rather than being cut.
    for (QCheckBox* cb : {CB_LoRa_Adaptive_DataRate, CB_EtherNetIP_GAT})
        cb->resize(std::max(cb->width(), cb->sizeHint().width()), std::max(17, cb->sizeHint().height()));

    const std::pair<QWidget*, int> hints[] = {
        {CB_LoRa_RF_Band, 408},
        {CB_LoRa_Network_Type, 410},
        {CB_LoRa_Adaptive_DataRate, 484},
        {CB_LoRa_DataRate, 486},
        {CB_LoRa_Transmission_Type, 488},
        {E_LoRa_Payload_Size, 490},
        {E_LoRa_JoinEUI, 416},
        {CB_LoRa_Activation_Method, 412},
        {E_LoRa_Device_Address, 414},
        {E_LoRa_Network_Session_Key, 418},
        {E_LoRa_Application_Session_Key, 420},
        {E_LoRa_Application_Key, 422},
        {CB_EtherNetIP_GAT, 836},
        {E_EtherNetIP_TunnelPort, 842},
        {E_EtherNetIP_NByte_In, 844},
        {E_EtherNetIP_NByte_Out, 846},
    };
    for (const auto& [w, entry] : hints) {
        w->setToolTip(Txt(entry));
        w->setProperty(HintEntry, entry);
    }
    for (QLineEdit* e : m_hexEdits)
        Mark_Short_Field(e);
    for (int k = 0; k < 4; ++k) {
        E_EtherNetIP_IP[k]->setToolTip(Txt(826 + k));
        E_EtherNetIP_SM[k]->setToolTip(Txt(831 + k));
        E_EtherNetIP_GAT[k]->setToolTip(Txt(837 + k));
    }
}

void TFParGen::resizeEvent(QResizeEvent* e)
{
    if (e)
        Dialog::resizeEvent(e);
    if (!CPG)
        return;
    // The section group takes the height between the title and button panels.
    CPG->setGeometry(0, 69, width(), std::max(0, height() - 69 - 40));
    stackPanels();
}

// ---- Loading, values, saving --------------------------------------------------------------

int TFParGen::exec()
{
    if (!FormShow())
        return QDialog::Rejected;
    return Dialog::exec();
}

bool TFParGen::FormShow()
{
    ensureBuilt();
    const ParGenLoad load = loadParGen(m_project.ParGen_File);
    if (!load.usable()) {
        MsgBox::error(this, load.result.message);
        return false;
    }
    setValues(load.values);
    return true;
}

void TFParGen::setValues(const ParGen& v)
{
    ensureBuilt();
    // Program changes: the user-only signals the handlers listen to are not emitted, so no
    // reaction runs while the controls are filled.
    selectText(CB_LoRa_RF_Band, v.LoRa_RF_Band);
    Change_LoRa_DataRate();
    selectText(CB_LoRa_DataRate, v.LoRa_DataRate);
    selectText(CB_LoRa_Network_Type, v.LoRa_Network_Type);
    CB_LoRa_Adaptive_DataRate->setChecked(v.LoRa_Adaptive_DataRate == QLatin1String("1"));
    selectText(CB_LoRa_Transmission_Type, v.LoRa_Transmission_Type);
    E_LoRa_Payload_Size->setText(v.LoRa_Payload_Size);
    selectText(CB_LoRa_Activation_Method, v.LoRa_Activation_Method);
    E_LoRa_Device_Address->setText(v.LoRa_Device_Address);
    E_LoRa_JoinEUI->setText(v.LoRa_JoinEUI);
    E_LoRa_Network_Session_Key->setText(v.LoRa_Network_Session_Key);
    E_LoRa_Application_Session_Key->setText(v.LoRa_Application_Session_Key);
    E_LoRa_Application_Key->setText(v.LoRa_Application_Key);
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
    for (QLineEdit* e : m_hexEdits)
        Mark_Short_Field(e);

    Move_GroupBoxs();
    Set_Max_Payload_Size();
}

ParGen TFParGen::values() const
{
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
    if (const std::optional<CheckFailure> f = checkParGen(values())) {
        MsgBox::error(this, f->message);
        return false;
    }
    return true;
}

void TFParGen::Btn_OKClick()
{
    if (!Controllo_Dati())
        return;
    const ParGen v = values();
    QString error;
    if (!saveParGen(m_project.ParGen_File, v, &error)) {
        MsgBox::error(this, error);
        return;
    }
    accept();
}

// ---- Data rate and payload ----------------------------------------------------------------

void TFParGen::Change_LoRa_DataRate()
{
    ensureBuilt();
    const QSignalBlocker block(CB_LoRa_DataRate);
    CB_LoRa_DataRate->clear();
    m_rateBand = CB_LoRa_RF_Band->currentText();
    CB_LoRa_DataRate->addItems(lora::dataRateTexts(m_rateBand));
    CB_LoRa_DataRate->setCurrentIndex(CB_LoRa_DataRate->count() > 0 ? 0 : -1);
}

int TFParGen::Find_Max_PayLoad() const
{
    const_cast<TFParGen*>(this)->ensureBuilt();
    return lora::Find_Max_PayLoad(CB_LoRa_RF_Band->currentText(), CB_LoRa_DataRate->currentText());
}

void TFParGen::Set_Max_Payload_Size()
{
    E_LoRa_Payload_Size->setText(QString::number(Find_Max_PayLoad()));
}

// ---- Change dispatch ----------------------------------------------------------------------

void TFParGen::On_Change(QWidget* sender)
{
    if (sender == CB_LoRa_Activation_Method) {
        Move_GroupBoxs();
        emit reacted(sender);
    } else if (sender == CB_LoRa_RF_Band) {
        // Choosing the band already shown keeps the chosen data rate.
        if (CB_LoRa_RF_Band->currentText() == m_rateBand)
            return;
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

// ---- Keyboard filters, wheel --------------------------------------------------------------

void TFParGen::hexEdited(QLineEdit* e)
{
    // Typed or pasted text: upper case, cut to the field's number of digits.
    const int max = e->property(HexLength).toInt();
    const QString fixed = e->text().toUpper().left(max);
    if (fixed != e->text()) {
        const int pos = std::min<int>(e->cursorPosition(), int(fixed.size()));
        e->setText(fixed);
        e->setCursorPosition(pos);
    }
    Mark_Short_Field(e);
}

// ---- Hex field helpers --------------------------------------------------------------------

int TFParGen::hexLength(const QLineEdit* e)
{
    return e->property(HexLength).toInt();
}

void TFParGen::Mark_Short_Field(QLineEdit* e)
{
    const int len = hexLength(e);
    const int have = int(std::count_if(e->text().cbegin(), e->text().cend(), isHexChar));
    const bool isShort = have < len;
    QString tip = Txt(e->property(HintEntry).toInt());
    if (isShort)
        tip += QLatin1Char('\n') + Txt(TxtDigitsOf).arg(QString::number(have), QString::number(len));
    e->setToolTip(tip);
    if (e->property(ShortMark).toBool() != isShort || e->property(ShortMark).isNull()) {
        e->setProperty(ShortMark, isShort);
        e->setStyleSheet(isShort ? QStringLiteral("QLineEdit { border: 2px solid rgb(230, 120, 0); }") : QString());
    }
}

QMenu* TFParGen::hexMenu(QLineEdit* e)
{
    QMenu* menu = e->createStandardContextMenu();
    menu->addSeparator();
    QAction* gen = menu->addAction(Txt(TxtGenerateRandom));
    gen->setObjectName(QStringLiteral("Act_Generate_Random"));
    gen->setEnabled(!e->isReadOnly() && e->isEnabled());
    connect(gen, &QAction::triggered, this, [this, e] { Generate_Random(e); });
    const std::pair<int, HexCopy> copies[] = {
        {TxtCopyMsb, HexCopy::Msb}, {TxtCopyLsb, HexCopy::Lsb}, {TxtCopyCArray, HexCopy::CArray}};
    const char* names[] = {"Act_Copy_MSB", "Act_Copy_LSB", "Act_Copy_C_Array"};
    for (int i = 0; i < 3; ++i) {
        QAction* a = menu->addAction(Txt(copies[i].first));
        a->setObjectName(QString::fromLatin1(names[i]));
        a->setEnabled(!e->text().isEmpty());
        connect(a, &QAction::triggered, this, [this, e, mode = copies[i].second] { Copy_Hex(e, mode); });
    }
    return menu;
}

void TFParGen::Generate_Random(QLineEdit* e)
{
    e->setText(randomHexDigits(hexLength(e)));
    Mark_Short_Field(e);
}

void TFParGen::Copy_Hex(QLineEdit* e, HexCopy mode)
{
    QGuiApplication::clipboard()->setText(hexCopyText(e->text(), mode));
}

bool TFParGen::KeyPress(QLineEdit* box, QKeyEvent* k)
{
    if (k->text() != QLatin1String("."))
        return false;
    const int i = int(m_dotChain.indexOf(box));
    if (i >= 0 && i + 1 < m_dotChain.size()) {
        QLineEdit* next = m_dotChain[i + 1];
        if (next->isEnabled() && next->isVisible() && next->focusPolicy() != Qt::NoFocus)
            next->setFocus(Qt::TabFocusReason);
    }
    return true; // the "." itself is always dropped
}

bool TFParGen::OnKeyPress(QLineEdit* box, QKeyEvent* k)
{
    const QString t = k->text();
    // Shortcuts (paste, copy, select all) are control characters, which always pass.
    if (t.isEmpty() || (k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    for (QChar c : t)
        if (c.unicode() > 32 && !isHexChar(c))
            return true;
    // A full hex field takes no further characters unless some are selected to be replaced.
    const int max = box->property(HexLength).toInt();
    const bool inserts = t.size() > 1 || t[0].unicode() >= 32;
    if (max > 0 && inserts && !box->isReadOnly() && !box->hasSelectedText() && box->text().size() >= max)
        return true;
    return false;
}

bool TFParGen::FormMouseWheel(const QPoint& globalPos, int delta)
{
    ensureBuilt();
    const QPoint p = CPG->viewport()->mapFromGlobal(globalPos);
    if (!CPG->viewport()->rect().contains(p))
        return false;
    const int lines = QApplication::wheelScrollLines();
    if (lines < 1 || delta == 0)
        return true;
    QScrollBar* sb = CPG->verticalScrollBar();
    for (int i = 0; i < lines; ++i)
        sb->triggerAction(delta > 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
    return true;
}

bool TFParGen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == CPG->viewport())
        stackPanels();
    if (event->type() == QEvent::Wheel) {
        auto* we = static_cast<QWheelEvent*>(event);
        if (FormMouseWheel(we->globalPosition().toPoint(), we->angleDelta().y())) {
            we->accept();
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* box = qobject_cast<QLineEdit*>(watched);
        auto* k = static_cast<QKeyEvent*>(event);
        if (box && m_dotChain.contains(box))
            return KeyPress(box, k);
        if (box && (m_hexEdits.contains(box) || box == E_LoRa_Payload_Size))
            return OnKeyPress(box, k);
    }
    return Dialog::eventFilter(watched, event);
}
