#pragma once
// The software options window: the language of the user interface, the internet connection
// and update check, an immediate version check, and two preferences of the data tables.
#include "base/Workspace.h"
#include "options/VersionCheck.h"
#include "widgets/Dialog.h"

#include <QString>
#include <QStringList>

#include <memory>

class QLabel;
namespace Ui {
class TFSoftOptions;
}

class TFSoftOptions : public cfr::Dialog {
    Q_OBJECT
public:
    // ws: the workspace folders (the languages are read from its LANGUAGE folder).
    explicit TFSoftOptions(const cfr::Workspace& ws, QWidget* parent = nullptr);
    ~TFSoftOptions() override;

    // The controls of SoftOptionsWindow.ui, built by the first call (showing the window makes
    // it, or the first handler that needs them).
    Ui::TFSoftOptions& ui();

    void Set_Lang() override;

    // Prepares the three tabs from the preferences (runs each time the window shows).
    void FormShow();
    // Rebuilds SL_Languages from the LANGUAGE folder and shows page 1.
    void Create_Lang_List();
    // Fills the language tab for page Num_Page (from 1).
    void Update_Lang_Page(int Num_Page);
    // Turns the page; sender is Btn_Next or Btn_Prev.
    void Btn_NextClick(QObject* sender);
    // Asks for and performs a language switch; sender is one of the six pictures or labels.
    void LangClick(QObject* sender);
    // Enables the connection controls from the two connection check boxes.
    void Update_CheckBox();
    // Starts the version check; its answer shows in LL_Check_Update.
    void Btn_Check_UpdateClick();
    void LL_Check_UpdateLinkClick(const QString& Link);
    // Commits the choices and closes with OK.
    void Btn_OKClick();

    // Window state.
    QStringList SL_Languages;
    int Show_Page = 1;
    QString Language_In_Use;

    // The six language places of the language tab, in place order (places 1 to 3 the left
    // column from the top, 4 to 6 the right column): flag pictures and language names.
    QLabel* I_L[6] = {};
    QLabel* L_L[6] = {};

    // The version request of Btn_Check_Update (tests point it at their own server).
    cfr::VersionChecker* HTTP1 = nullptr;

protected:
    void buildControls() override { ui(); }
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

public slots:
    void done(int r) override;

signals:
    // A language was chosen: the text table already holds it; every window takes its texts.
    void languageSwitched();

private:
    void showCheckAnswer(bool newer);
    void setPageLine(int page, int pages);
    void setSelLang();
    int placeOf(QObject* sender) const;

    std::unique_ptr<Ui::TFSoftOptions> m_ui;

    cfr::Workspace m_workspace;
    bool m_answerShown = false;
    bool m_answerNewer = false;
};
