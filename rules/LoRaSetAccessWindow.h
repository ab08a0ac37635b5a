#pragma once
// The rule tables editor: the uplink and downlink rules of the open configuration, loaded from
// and saved to its LoRaWAN_SetAccess.xml, their byte counts bounded by the payload size of its
// ParGen.xml.
#include "base/FileStamp.h"
#include "base/Project.h"
#include "rules/RowOps.h"
#include "widgets/Dialog.h"

#include <QStringList>

class QPushButton;
class QTabWidget;
class QShowEvent;

namespace cfr {
class ExchangeMapPage;
class RuleTableModel;
class RuleTableView;
enum class RuleKind;
} // namespace cfr

class TFLoRa_Set_Access : public cfr::Dialog {
    Q_OBJECT
public:
    explicit TFLoRa_Set_Access(QWidget* parent = nullptr);
    ~TFLoRa_Set_Access() override;

    void Set_Lang() override;
    // The configuration whose rule file the window edits (and whose ParGen.xml bounds it).
    void setProject(const cfr::Project& project) { m_project = project; }
    const cfr::Project& project() const { return m_project; }
    // Locks the configuration and shows the window modally; the lock is released when the
    // window closes. A configuration locked by another program is reported and the window does
    // not open (result Rejected).
    int exec() override;
    // Rebuilds both tables from the project's files; runs each time the window is shown.
    // Remembers the rule file as loaded (loadedStamp()).
    void FormShow();
    // The rule file as FormShow found it; OK asks before overwriting a file that differs.
    const cfr::FileStamp& loadedStamp() const { return m_loaded; }
    // The data check: shows the first failing rule's message and returns false, or true.
    bool Controllo_dati();

    QPushButton* Btn_Delete_Row = nullptr;
    QPushButton* Btn_Insert_Row = nullptr;
    QPushButton* Btn_Copy_Row = nullptr;
    QPushButton* Btn_Paste_Row = nullptr;
    QTabWidget* PC_LoRa = nullptr;
    QWidget* TS_LoRa_Uplink = nullptr;
    QWidget* TS_LoRa_Downlink = nullptr;
    // Third page: the exchange map and the airtime estimate (shows only, edits nothing).
    cfr::ExchangeMapPage* TS_LoRa_Map = nullptr;
    cfr::RuleTableView* ACG_LoRa_Uplink = nullptr;
    cfr::RuleTableView* ACG_LoRa_Downlink = nullptr;

    int MaxPayloadSize = 0;
    bool Do_Copy_Uplink = false;
    bool Do_Copy_Downlink = false;
    // The row last copied with Btn_Copy_Row (kept while the program runs).
    const cfr::RowClipboard& rowClipboard() const { return m_rowClipboard; }
    QStringList Hint_UpLink;
    QStringList Hint_DownLink;

    // The table on the active page.
    cfr::RuleTableView* activeTable() const;
    // Shows a rule's page and makes its row current (a click on its bar in the map).
    void selectRule(cfr::RuleKind kind, int gridRow);

protected:
    void build() override;
    void showEvent(QShowEvent* e) override;

private:
    void Btn_OKClick();
    void Btn_Delete_RowClick();
    void Btn_Insert_RowClick();
    void Btn_Copy_RowClick();
    void Btn_Paste_RowClick();
    void refreshTables();
    void PC_LoRaChange();

    cfr::Project m_project;
    cfr::FileStamp m_loaded;
    cfr::RowClipboard m_rowClipboard;
    cfr::RuleTableModel* m_uplink = nullptr;
    cfr::RuleTableModel* m_downlink = nullptr;
};
