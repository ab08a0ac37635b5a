#pragma once
// The parameter window: the converter's communication parameters as a stack of numbered,
// collapsible sections (1. LoRaWAN, 2. EtherNet/IP) in a scrolling area. The controls are the
// working copy of ParGen.xml: filled from the file each time the window is shown, written back
// whole on OK once the data check passes.
#include "base/FileStamp.h"
#include "base/Project.h"
#include "params/ParGenFile.h"
#include "widgets/Dialog.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QScrollArea;

namespace cfr {
class CollapsibleSection;
class HexField;
class Ipv4Entry;
} // namespace cfr

class TFParGen : public cfr::Dialog {
    Q_OBJECT
public:
    explicit TFParGen(QWidget* parent = nullptr);
    void Set_Lang() override;

    // The configuration whose ParGen.xml the window edits.
    void setProject(const cfr::Project& project) { m_project = project; }
    const cfr::Project& project() const { return m_project; }

    // Locks the configuration, loads the project's parGenFile (or the defaults when there is
    // none), then shows the window modally; the lock is released when the window closes. A
    // configuration locked by another program, or a file that cannot be read or is not
    // well-formed, is reported and the window does not open (result Rejected).
    int exec() override;

    // Fills the controls from the parameter file, lays out and recomputes the payload limit.
    // Returns false, after showing the error, when the file cannot be read or parsed; the
    // controls are then left as they were. Remembers the file as loaded (loadedStamp()).
    bool FormShow();
    // The parameter file as FormShow found it; OK asks before overwriting a file that differs.
    const cfr::FileStamp& loadedStamp() const { return m_loaded; }
    // The controls' values, as they would be written on OK.
    cfr::ParGen values() const;
    // Puts values into the controls (program change: triggers no reaction).
    void setValues(const cfr::ParGen& v);

    // The data check over the controls' values: shows the first failing rule's message and
    // returns false, or returns true when every rule passes.
    bool Controllo_Dati();
    // Runs the data check and, when it passes, writes ParGen.xml and closes with result OK.
    // When the payload size drops below what enabled uplink rules of the saved rule file need,
    // or the file changed on disk since it was loaded, a question asks first; No keeps the
    // window open with the edits.
    void Btn_OKClick();
    // Escape and the close box: with unsaved edits a question asks whether to discard them (No
    // keeps the window open); without, the window closes at once. Cancel closes at once.
    void reject() override;
    // Whether the controls hold other values than they showed when the window was filled.
    bool hasUnsavedChanges() const;
    // The input that a data-check failure (its entry) names; null for none.
    QWidget* inputOf(int entry) const;
    // Puts the focus on an input, opening its section and scrolling it into view.
    void focusInput(QWidget* input);
    // The first input Tab reaches (the window's first field when it opens).
    QWidget* firstInput() const;
    // Wheel turn at a screen position: scrolls the section group when the position lies on it.
    // Returns whether the event was handled.
    bool FormMouseWheel(const QPoint& globalPos, int delta);

    // Layout step: lays out both sections for the activation method and stacks them.
    void Move_GroupBoxs();
    // Rebuilds the data-rate list for the band shown, selecting entry 0.
    void Change_LoRa_DataRate();
    int Find_Max_PayLoad() const;
    void Set_Max_Payload_Size();

    // The LoRaWAN hex fields (JoinEUI, device address, the three keys, the DevEUI).
    const QList<cfr::HexField*>& hexEdits() const { return m_hexEdits; }

    cfr::CollapsibleSection* CP_LoRa = nullptr;
    cfr::CollapsibleSection* CP_EtherNetIP = nullptr;
    QScrollArea* CPG = nullptr;

    QComboBox* CB_LoRa_RF_Band = nullptr;
    QComboBox* CB_LoRa_Network_Type = nullptr;
    QCheckBox* CB_LoRa_Adaptive_DataRate = nullptr;
    QComboBox* CB_LoRa_DataRate = nullptr;
    QComboBox* CB_LoRa_Transmission_Type = nullptr;
    QLineEdit* E_LoRa_Payload_Size = nullptr;
    cfr::HexField* E_LoRa_JoinEUI = nullptr;
    QComboBox* CB_LoRa_Activation_Method = nullptr;
    cfr::HexField* E_LoRa_Device_Address = nullptr;
    cfr::HexField* E_LoRa_Network_Session_Key = nullptr;
    cfr::HexField* E_LoRa_Application_Session_Key = nullptr;
    cfr::HexField* E_LoRa_Application_Key = nullptr;
    cfr::HexField* E_LoRa_DevEUI = nullptr; // optional, for the records (last row of the section)

    // The boxes of the three address entries (IP address, subnet mask, gateway), left to right.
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
    void showEvent(QShowEvent* e) override;

private:
    cfr::Project m_project;
    cfr::FileStamp m_loaded;
    void FormCreate();
    void buildLoRa();
    void buildEtherNetIP();
    void Order_TAB_Panels();
    void RePosition_Object_LoRa();
    void RePosition_Object_EtherNetIP();
    void stackPanels();
    void setSectionCaptions();
    void On_Change(QWidget* sender);
    void On_Click(QWidget* sender);
    // The hex key filter of the maximum payload field (the hex fields carry their own).
    bool OnKeyPress(QLineEdit* box, QKeyEvent* k);
    // Tab runs top to bottom through the inputs, then OK and Cancel.
    void setTabChain();
    // When OK lowers the payload size below what enabled uplink rules of the saved rule file
    // need: the warning naming them, with the question whether to save anyway.
    bool rulesStillFit(const cfr::ParGen& v);

    QComboBox* combo(QWidget* parent, const char* name, int top);
    QLineEdit* edit(QLineEdit* e, const char* name, int x, int top, int width);
    cfr::HexField* hexEdit(QWidget* parent, const char* name, int top, int digits);
    cfr::Ipv4Entry* addressRow(QWidget* parent, const char* prefix, int top, QLineEdit** boxes);
    QLabel* rowLabel(QWidget* parent, const char* name, int inputTop);

    QWidget* m_content = nullptr;
    // Label and edit of each activation row.
    QLabel* L_LoRa_Device_Address = nullptr;
    QLabel* L_LoRa_Network_Session_Key = nullptr;
    QLabel* L_LoRa_Application_Session_Key = nullptr;
    QLabel* L_LoRa_Application_Key = nullptr;
    QLabel* L_LoRa_DevEUI = nullptr;
    QList<QLabel*> m_labels;                 // every label, with its text entry
    QList<int> m_labelEntries;
    QList<cfr::HexField*> m_hexEdits;        // the five hex edits
    QString m_rateBand;                      // band the data-rate list was built for
    cfr::ParGen m_shown;                     // the values as the window was filled
    QList<QWidget*> m_tabChain;              // every input, top to bottom
};
