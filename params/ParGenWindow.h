#pragma once
// The parameter window: the converter's communication parameters as a stack of numbered,
// collapsible sections (1. LoRaWAN, 2. EtherNet/IP) in a scrolling area. The controls are the
// working copy of ParGen.xml: filled from the file each time the window is shown, written back
// whole on OK once the data check passes.
#include "base/Project.h"
#include "params/ParGenFile.h"
#include "widgets/Dialog.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;

namespace cfr {

// How a hex field's value is copied for other tools: the digits as shown (most significant
// byte first), the bytes in reverse order, or a C initialiser of the bytes as shown. A field
// with an odd number of digits is read with a leading 0.
enum class HexCopy { Msb, Lsb, CArray };
QString hexCopyText(const QString& hex, HexCopy mode);

// A collapsible section: a 24 px header with the caption and a chevron, and a body holding the
// section's rows. Clicking the header collapses or expands it.
class CategoryPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int HeaderHeight = 24;

    explicit CategoryPanel(QWidget* parent = nullptr);
    QWidget* body() const { return m_body; }
    void setCaption(const QString& caption);
    QString caption() const { return m_caption; }
    // Height when expanded, header included.
    void setFullHeight(int h);
    int fullHeight() const { return m_fullHeight; }
    bool isCollapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed);

signals:
    void heightChanged();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void applyHeight();
    QWidget* m_body;
    QString m_caption;
    int m_fullHeight = HeaderHeight;
    bool m_collapsed = false;
    bool m_hover = false;
};

} // namespace cfr

class TFParGen : public cfr::Dialog {
    Q_OBJECT
public:
    explicit TFParGen(QWidget* parent = nullptr);
    void Set_Lang() override;

    // The configuration whose ParGen.xml the window edits.
    void setProject(const cfr::Project& project) { m_project = project; }
    const cfr::Project& project() const { return m_project; }

    // Loads the project's ParGen_File (or the defaults when there is none), then shows the window
    // modally. A file that cannot be read or is not well-formed is reported and the window does
    // not open (result Rejected).
    int exec() override;

    // Fills the controls from the parameter file, lays out and recomputes the payload limit.
    // Returns false, after showing the error, when the file cannot be read or parsed; the
    // controls are then left as they were.
    bool FormShow();
    // The controls' values, as they would be written on OK.
    cfr::ParGen values() const;
    // Puts values into the controls (program change: triggers no reaction).
    void setValues(const cfr::ParGen& v);

    // The data check over the controls' values: shows the first failing rule's message and
    // returns false, or returns true when every rule passes.
    bool Controllo_Dati();
    // Runs the data check and, when it passes, writes ParGen.xml and closes with result OK.
    void Btn_OKClick();
    // Wheel turn at a screen position: scrolls the section group when the position lies on it.
    // Returns whether the event was handled.
    bool FormMouseWheel(const QPoint& globalPos, int delta);

    // Layout step: lays out both sections for the activation method and stacks them.
    void Move_GroupBoxs();
    // Rebuilds the data-rate list for the band shown, selecting entry 0.
    void Change_LoRa_DataRate();
    int Find_Max_PayLoad() const;
    void Set_Max_Payload_Size();

    // The five LoRaWAN hex fields (JoinEUI, device address, the three keys).
    const QList<QLineEdit*>& hexEdits() const { return m_hexEdits; }
    // Number of hex digits a hex field holds when complete.
    static int hexLength(const QLineEdit* e);
    // The context menu of a hex field: the edit's own entries, then "Generate random" and the
    // three copy formats. The caller owns the menu.
    QMenu* hexMenu(QLineEdit* e);
    // Fills a hex field with random digits from the system's secure source, at its full length.
    void Generate_Random(QLineEdit* e);
    // Puts a hex field's value on the clipboard in the given format.
    void Copy_Hex(QLineEdit* e, cfr::HexCopy mode);

    cfr::CategoryPanel* CP_LoRa = nullptr;
    cfr::CategoryPanel* CP_EtherNetIP = nullptr;
    QScrollArea* CPG = nullptr;

    QComboBox* CB_LoRa_RF_Band = nullptr;
    QComboBox* CB_LoRa_Network_Type = nullptr;
    QCheckBox* CB_LoRa_Adaptive_DataRate = nullptr;
    QComboBox* CB_LoRa_DataRate = nullptr;
    QComboBox* CB_LoRa_Transmission_Type = nullptr;
    QLineEdit* E_LoRa_Payload_Size = nullptr;
    QLineEdit* E_LoRa_JoinEUI = nullptr;
    QComboBox* CB_LoRa_Activation_Method = nullptr;
    QLineEdit* E_LoRa_Device_Address = nullptr;
    QLineEdit* E_LoRa_Network_Session_Key = nullptr;
    QLineEdit* E_LoRa_Application_Session_Key = nullptr;
    QLineEdit* E_LoRa_Application_Key = nullptr;

    QLineEdit* E_EtherNetIP_IP[4] = {};
    QLineEdit* E_EtherNetIP_SM[4] = {};
    QLineEdit* E_EtherNetIP_GAT[4] = {};
    QCheckBox* CB_EtherNetIP_GAT = nullptr;
    QLineEdit* E_EtherNetIP_TunnelPort = nullptr;
    QLineEdit* E_EtherNetIP_NByte_In = nullptr;
    QLineEdit* E_EtherNetIP_NByte_Out = nullptr;

signals:
    // Emitted once per reaction the change handlers carry out (layout, list rebuild, payload).
    void reacted(QWidget* sender);

protected:
    void build() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    cfr::Project m_project;
    void FormCreate();
    void buildLoRa();
    void buildEtherNetIP();
    void Order_TAB_Panels();
    void RePosition_Object_LoRa();
    void RePosition_Object_EtherNetIP();
    void stackPanels();
    void On_Change(QWidget* sender);
    void On_Click(QWidget* sender);
    void hexEdited(QLineEdit* e);
    // Marks a hex field holding fewer digits than its length: its frame, and a line of its tool
    // tip saying how many of how many. Nothing is refused.
    void Mark_Short_Field(QLineEdit* e);
    bool KeyPress(QLineEdit* box, QKeyEvent* k);
    bool OnKeyPress(QLineEdit* box, QKeyEvent* k);

    QComboBox* combo(QWidget* parent, const char* name, int top);
    QLineEdit* edit(QWidget* parent, const char* name, int x, int top, int width);
    QLabel* rowLabel(QWidget* parent, const char* name, int inputTop);

    QWidget* m_content = nullptr;
    // Label and edit of each activation row.
    QLabel* L_LoRa_Device_Address = nullptr;
    QLabel* L_LoRa_Network_Session_Key = nullptr;
    QLabel* L_LoRa_Application_Session_Key = nullptr;
    QLabel* L_LoRa_Application_Key = nullptr;
    QList<QLabel*> m_labels;                 // every label, with its text entry
    QList<int> m_labelEntries;
    QList<QLineEdit*> m_hexEdits;            // the five hex edits
    QList<QLineEdit*> m_dotChain;            // IP1..IP4, SM1..SM4, GAT1..GAT4
    QString m_rateBand;                      // band the data-rate list was built for
};
