// The parameter window on the offscreen platform: what only the window shows.
#include "base/Preferences.h"
#include "base/Project.h"
#include "params/ParGenWindow.h"
#include "params_test_util.h"
#include "text/TextTable.h"
#include "widgets/CollapsibleSection.h"
#include "widgets/HexField.h"
#include "widgets/MsgBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <memory>

using namespace cfr;
using paramtest::readFile;
using paramtest::writeFile;

namespace {

// Drives the parameter window TFParGen through Qt Test and checks what only the shown window does:
// how its sections are laid out, how focus moves, how its hex fields filter input, how it reacts
// to band and method choices, how OK checks and saves, and how closing asks first. init() gives
// each test a fresh temporary project and a window whose controls are already built, and open()
// loads ParGen.xml and shows the window, active. Message boxes are recorded instead of shown, so a
// test sets the answer with MsgBox::setNextAnswer before the action that asks, then reads
// MsgBox::shown(). Tests write ParGen.xml before opening and compare it byte for byte afterwards,
// which tells whether a save happened.
QString S(const char* s)
{
    return QString::fromUtf8(s);
}

// ParGen.xml elements of whole ABP keys.
#define WholeAbpKeys                                                                                         \
    "<LoRa_Device_Address>26011B01</LoRa_Device_Address>"                                                    \
    "<LoRa_Network_Session_Key>000102030405060708090A0B0C0D0E0F</LoRa_Network_Session_Key>"                  \
    "<LoRa_Application_Session_Key>101112131415161718191A1B1C1D1E1F</LoRa_Application_Session_Key>"

// A rule file whose enabled uplink rules carry these numbers of bytes (a negative number: the
// rule is there but not enabled).
QByteArray uplinkRules(const QList<int>& numBytes)
{
    // Rows are appended in list order, so the position of a number in the list is the rule's index
    // that the warning text names.
    QByteArray rows;
    // A number's sign picks Enable="Y" or "N" and its size becomes NumByte, so {10, -200} gives an
    // enabled 10-byte rule and a disabled 200-byte rule; the other attributes are fixed.
    for (const int n : numBytes)
        rows += QByteArray("<row Enable=\"") + (n < 0 ? "N" : "Y") + "\" StartByte=\"0\" NumByte=\"" + QByteArray::number(std::abs(n))
                + "\" OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"N\" Time=\"\" Mnemonic=\"\"/>";
    // The rows sit in the uplink list, with an empty downlink list beside it.
    return "<LoRaWAN_Set_Access><LoRaWAN_Uplink>" + rows + "</LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>";
}

// What a user's choice in a drop-down list does: select the entry and report it as activated.
void choose(QComboBox* cb, const QString& text)
{
    // findText matches the whole text, case included, so each caller must give the entry exactly
    // as listed, TAB characters and spacing included.
    const int i = cb->findText(text);
    // A missing entry fails the check and names the text that was not found.
    QVERIFY2(i >= 0, qPrintable(text));
    cb->setCurrentIndex(i);
    // setCurrentIndex alone does not emit activated, so the signal is raised by hand; this makes
    // the window react as it does to a user's pick, which loading must not do.
    emit cb->activated(i);
}

// Focus and select-all first, so the typed keys replace the whole contents; keyClicks sends real
// key events, so the field's key filter and length limit apply to each character.
void typeInto(QLineEdit* e, const QString& text)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
}

} // namespace

// Each slot starts from init(): default settings, no recorded messages, an empty temporary folder
// and a new window, so no test sees another's files or state.
class TestParamsWindow : public QObject {
    Q_OBJECT
private slots:
    // The default texts are filled once, so Txt(n) gives the same strings that the window uses for
    // messages and tool tips; recording keeps message boxes from blocking the run.
    void initTestCase()
    {
        texts().Fill_Default_Texts();
        MsgBox::setRecording(true);
    }
    // The settings are reset and the recorded messages cleared, so counts of shown messages start
    // at zero for each test.
    void init()
    {
        preferences().setValues({});
        MsgBox::clearShown();
        // emplace replaces any earlier folder with a new, empty one; a test that needs a
        // ParGen.xml writes it itself before calling open().
        QVERIFY(m_dir.emplace().isValid());
        const Project project = Project::at(QStringLiteral("Plant"), m_dir->path());
        m_parGen = project.parGenFile;
        // The window's file must lie in the temporary folder, or files written through m_parGen
        // would not reach the window.
        QCOMPARE(m_parGen, m_dir->filePath(QStringLiteral("ParGen.xml")));
        // A new window for every test, so the section heights, the focus and the dialog result
        // from an earlier test cannot carry over.
        m_w = std::make_unique<TFParGen>();
        m_w->setProject(project);
        // The controls, as the window's first showing builds them: the tests reach them first.
        m_w->ensureBuilt();
    }
    // The window goes first, then the temporary folder and every file in it.
    void cleanup()
    {
        m_w.reset();
        m_dir.reset();
    }

    // Slots with a _data partner run once for each row their data function adds.
    void sectionsFollowActivationMethod();
    void headerClickCollapsesSection();
    void dotMovesFocus_data();
    void dotMovesFocus();
    void tabOrder_data();
    void tabOrder();
    void hexFilter_data();
    void hexFilter();
    void pastedHexIsUpperCasedAndCut();
    void bandChoiceRebuildsDataRates();
    void loadingTriggersNoReaction();
    void okChecksThenSaves();
    void cancelDiscardsEdits();
    void malformedFileDoesNotOpen();
    void failedWriteKeepsWindowOpen();
    void wheelScrollsOnlyOverSections();
    void generatedKeysHaveFullLength();
    void shortFieldIsMarkedNotRefused();

    void failureFocusesItsField_data();
    void failureFocusesItsField();
    void devEuiIsOptionalButWhole();
    void escapeAndCloseAskBeforeDiscarding_data();
    void escapeAndCloseAskBeforeDiscarding();
    void enterOnCancelCancels();
    void dataRatePopupShowsWholeTexts();
    void rulesThatNoLongerFitAreNamed_data();
    void rulesThatNoLongerFitAreNamed();

private:
    // The action of a hex field's context menu with the given object name.
    QAction* menuAction(QMenu* menu, const char* name)
    {
        // Only the menu's own actions are searched, not those of submenus; nullptr if no action
        // has that object name.
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1String(name))
                return a;
        return nullptr;
    }
    // Loads the file as a showing does and shows the window, active.
    void open()
    {
        // FormShow loads ParGen.xml into the controls; when it reports failure the check fails and
        // nothing is shown.
        QVERIFY(m_w->FormShow());
        m_w->show();
        m_w->activateWindow();
        // The wait for an active window is needed so that focus checks and key clicks reach the
        // window and not another one.
        QVERIFY(QTest::qWaitForWindowActive(m_w.get()));
    }
    // Held in an optional so init() can make a new folder for each test and cleanup() can delete
    // it before the next one.
    std::optional<QTemporaryDir> m_dir;
    std::unique_ptr<TFParGen> m_w;
    QString m_parGen; // the open configuration's ParGen.xml
};

void TestParamsWindow::sectionsFollowActivationMethod()
{
    open();
    TFParGen& w = *m_w;
    // The width is fixed at 460; later in this test a wider size is refused.
    QCOMPARE(w.width(), 460);
    // The DevEUI row follows the rows of the method: one row more than the stated 346 and 290.
    QCOMPARE(w.CP_LoRa->geometry(), QRect(0, 0, w.CPG->viewport()->width(), 374));
    QCOMPARE(w.CP_EtherNetIP->y(), 374);
    // ABP shows three key rows and OTAA one, so switching moves every later row up 2 × 28 = 56 px:
    // the section goes from 374 to 318 and DevEUI from 317 to 261.
    QCOMPARE(w.E_LoRa_DevEUI->y(), 317);
    QCOMPARE(w.CP_EtherNetIP->height(), 206);
    // Address boxes: 55 wide every 61 px from the input column, one row per address.
    QWidget* body = w.CP_EtherNetIP->body();
    // The first IP box sits at x 191; the third subnet box is at 191 + 2 × 61 = 313 and the fourth
    // gateway box at 191 + 3 × 61 = 374, with the rows at y 9, 37 and 66.
    QCOMPARE(QRect(w.E_EtherNetIP_IP[0]->mapTo(body, QPoint(0, 0)), w.E_EtherNetIP_IP[0]->size()), QRect(191, 9, 55, 21));
    QCOMPARE(w.E_EtherNetIP_SM[2]->mapTo(body, QPoint(0, 0)), QPoint(313, 37));
    QCOMPARE(w.E_EtherNetIP_GAT[3]->mapTo(body, QPoint(0, 0)), QPoint(374, 66));
    QCOMPARE(w.CP_LoRa->caption(), S("1. LoRaWAN"));
    QCOMPARE(w.CP_EtherNetIP->caption(), S("2. EtherNet/IP"));

    // The user steps the method list to OTAA with the keyboard.
    w.CB_LoRa_Activation_Method->setFocus();
    // A key step in the list counts as a user choice, so the section resizes at once and the
    // EtherNet/IP section moves up to meet it.
    QTest::keyClick(w.CB_LoRa_Activation_Method, Qt::Key_Down);
    QCOMPARE(w.CB_LoRa_Activation_Method->currentIndex(), 1);
    QCOMPARE(w.CP_LoRa->height(), 318);
    QCOMPARE(w.CP_EtherNetIP->y(), 318);
    QCOMPARE(w.E_LoRa_DevEUI->y(), 261);
    QVERIFY(!w.E_LoRa_Device_Address->isVisible());
    QVERIFY(w.E_LoRa_Application_Key->isVisible());
    QCOMPARE(w.E_LoRa_Application_Key->y(), 233);
    QVERIFY(w.E_LoRa_JoinEUI->isVisible());

    // Back to index 0 (ABP): the three ABP key rows return and the application key is hidden
    // again.
    QTest::keyClick(w.CB_LoRa_Activation_Method, Qt::Key_Up);
    QCOMPARE(w.CP_LoRa->height(), 374);
    QCOMPARE(w.CP_EtherNetIP->y(), 374);
    QVERIFY(w.E_LoRa_Network_Session_Key->isVisible());
    QVERIFY(!w.E_LoRa_Application_Key->isVisible());

    // Wider is refused; taller enlarges the section area.
    w.resize(600, 820);
    QTRY_COMPARE(w.height(), 820);
    QCOMPARE(w.width(), 460);
    // The section area starts at y 69 and leaves 40 px for the button panel: 820 − 69 − 40 = 711
    // px tall.
    QCOMPARE(w.CPG->geometry(), QRect(0, 69, 460, 820 - 69 - 40));

    // No label cuts its text, and each input shows its hint.
    for (QLabel* l : w.findChildren<QLabel*>())
        QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(l->objectName()));
    for (QCheckBox* c : w.findChildren<QCheckBox*>())
        QVERIFY2(c->width() >= c->sizeHint().width(), qPrintable(c->objectName()));
    // Tool tips come from the filled default texts.
    QCOMPARE(w.E_EtherNetIP_GAT[3]->toolTip(), S("Insert Fourth byte of Default Gateway"));
    QCOMPARE(w.Btn_OK->toolTip(), S("Confirm and Save the current configuration"));
}

void TestParamsWindow::headerClickCollapsesSection()
{
    open();
    TFParGen& w = *m_w;
    // A click at y 10 lands in the header and collapses the section to its header height; the next
    // section moves up with it.
    QTest::mouseClick(w.CP_LoRa, Qt::LeftButton, {}, QPoint(60, 10));
    QCOMPARE(w.CP_LoRa->height(), CollapsibleSection::HeaderHeight);
    QCOMPARE(w.CP_EtherNetIP->y(), CollapsibleSection::HeaderHeight);
    // A method change while collapsed is kept for when the section opens again.
    choose(w.CB_LoRa_Activation_Method, S("Over-the-Air Activation [OTAA]"));
    QCOMPARE(w.CP_EtherNetIP->y(), CollapsibleSection::HeaderHeight);
    // On reopening the section takes the OTAA height of 318, not the 374 of ABP it had when it was
    // collapsed.
    QTest::mouseClick(w.CP_LoRa, Qt::LeftButton, {}, QPoint(60, 10));
    QCOMPARE(w.CP_LoRa->height(), 318);
    QCOMPARE(w.CP_EtherNetIP->y(), 318);
    // A click below the header does nothing.
    QTest::mouseClick(w.CP_EtherNetIP, Qt::LeftButton, {}, QPoint(5, 100));
    QCOMPARE(w.CP_EtherNetIP->height(), 206);
}

void TestParamsWindow::dotMovesFocus_data()
{
    // The twelve address boxes form one chain: index k is IP(k+1), 4+k is SM(k+1), 8+k is
    // GAT(k+1).
    QTest::addColumn<int>("from"); // position in the chain IP1..IP4, SM1..SM4, GAT1..GAT4
    QTest::addColumn<int>("to");
    QTest::newRow("IP1 to IP2") << 0 << 1;
    QTest::newRow("IP4 to SM1") << 3 << 4;
    QTest::newRow("SM4 to GAT1") << 7 << 8;
    QTest::newRow("GAT3 to GAT4") << 10 << 11;
    // The last box has no next box, so the dot leaves the focus where it is.
    QTest::newRow("GAT4 keeps focus") << 11 << 11;
}

void TestParamsWindow::dotMovesFocus()
{
    QFETCH(int, from);
    QFETCH(int, to);
    open();
    // The chain is built in the same order as the indexes in the data rows.
    QLineEdit* chain[12];
    for (int k = 0; k < 4; ++k) {
        chain[k] = m_w->E_EtherNetIP_IP[k];
        chain[4 + k] = m_w->E_EtherNetIP_SM[k];
        chain[8 + k] = m_w->E_EtherNetIP_GAT[k];
    }
    typeInto(chain[from], S("12"));
    // The dot is not inserted (the text stays "12"); it only moves the focus on.
    QTest::keyClick(chain[from], '.');
    QCOMPARE(chain[from]->text(), S("12"));
    QCOMPARE(QApplication::focusWidget(), chain[to]);
    if (to != from)
        QCOMPARE(chain[to]->selectedText(), chain[to]->text()); // the next box is overwritten by typing

    // The byte-count fields have no key filter.
    typeInto(m_w->E_EtherNetIP_NByte_In, S("1.5"));
    QCOMPARE(m_w->E_EtherNetIP_NByte_In->text(), S("1.5"));
}

void TestParamsWindow::tabOrder_data()
{
    QTest::addColumn<bool>("otaa");
    QTest::newRow("ABP") << false;
    QTest::newRow("OTAA") << true;
}

// The window opens on its first field; Tab runs top to bottom through the inputs that are shown
// and take input (the read-only payload field and the disabled port are skipped), then OK and
// Cancel, and round to the first field again.
void TestParamsWindow::tabOrder()
{
    // A file holding only the method makes the window open in OTAA, with its key row in the chain
    // instead of the three ABP rows.
    QFETCH(bool, otaa);
    if (otaa)
        QVERIFY(writeFile(m_parGen, "<Par_Gen><LoRa_Activation_Method>Over-the-Air Activation [OTAA]</LoRa_Activation_Method></Par_Gen>"));
    open();
    TFParGen& w = *m_w;
    // The first field has the focus on opening, before any Tab.
    QCOMPARE(QApplication::focusWidget(), w.CB_LoRa_RF_Band);
    // JoinEUI comes before the method list in the order; the chain ends on the band list again to
    // prove that Tab wraps round.
    QList<QWidget*> chain = {w.CB_LoRa_RF_Band, w.CB_LoRa_Network_Type, w.CB_LoRa_Adaptive_DataRate, w.CB_LoRa_DataRate,
                             w.CB_LoRa_Transmission_Type, w.E_LoRa_JoinEUI, w.CB_LoRa_Activation_Method};
    if (otaa)
        chain << w.E_LoRa_Application_Key;
    else
        chain << w.E_LoRa_Device_Address << w.E_LoRa_Network_Session_Key << w.E_LoRa_Application_Session_Key;
    chain << w.E_LoRa_DevEUI;
    for (QLineEdit* const* row : {w.E_EtherNetIP_IP, w.E_EtherNetIP_SM})
        chain << row[0] << row[1] << row[2] << row[3];
    chain << w.CB_EtherNetIP_GAT << w.E_EtherNetIP_GAT[0] << w.E_EtherNetIP_GAT[1] << w.E_EtherNetIP_GAT[2]
          << w.E_EtherNetIP_GAT[3] << w.E_EtherNetIP_NByte_In << w.E_EtherNetIP_NByte_Out << w.Btn_OK << w.Btn_Cancel
          << w.CB_LoRa_RF_Band;
    // chain[0] already has the focus, so the loop starts at 1 and sends each Tab to whatever has
    // the focus now; a failure names both the field left and the field reached.
    for (int i = 1; i < chain.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(QApplication::focusWidget() == chain[i],
                 qPrintable(QStringLiteral("after %1: %2").arg(chain[i - 1]->objectName(), QApplication::focusWidget()->objectName())));
        // Each field Tab reaches is scrolled into view.
        if (w.CPG->viewport()->isAncestorOf(chain[i])) {
            const QRect inGroup(chain[i]->mapTo(w.CPG->viewport(), QPoint(0, 0)), chain[i]->size());
            QVERIFY2(w.CPG->viewport()->rect().contains(inGroup), qPrintable(chain[i]->objectName()));
        }
    }
}

void TestParamsWindow::hexFilter_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // "1aG-. bz" gives "1A B": 1 is kept, a becomes A, G, - and . are dropped, the blank stays, b
    // becomes B and z is dropped.
    QTest::newRow("letters upper-cased, others dropped, blank kept")
        << S("E_LoRa_JoinEUI") << S("1aG-. bz") << S("1A B");
    // Ten digits typed, only the first 8 taken: "abcdef0123" gives "ABCDEF01".
    QTest::newRow("device address stops at 8") << S("E_LoRa_Device_Address") << S("abcdef0123") << S("ABCDEF01");
    QTest::newRow("joinEUI stops at 16") << S("E_LoRa_JoinEUI") << S("0123456789abcdefff") << S("0123456789ABCDEF");
    QTest::newRow("key stops at 32") << S("E_LoRa_Application_Key") << QString(40, u'f') << QString(32, u'F');
    QTest::newRow("session key") << S("E_LoRa_Network_Session_Key") << S("x0y1") << S("01");
}

void TestParamsWindow::hexFilter()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    open();
    // The application key row is shown only in OTAA, so the method is switched before typing.
    if (field == QLatin1String("E_LoRa_Application_Key")) {
        choose(m_w->CB_LoRa_Activation_Method, S("Over-the-Air Activation [OTAA]"));
    }
    auto* e = m_w->findChild<QLineEdit*>(field);
    QVERIFY(e);
    typeInto(e, typed);
    QCOMPARE(e->text(), shown);
    // Backspace still works in a full field.
    QTest::keyClick(e, Qt::Key_Backspace);
    QCOMPARE(e->text(), shown.chopped(1));
}

void TestParamsWindow::pastedHexIsUpperCasedAndCut()
{
    open();
    // A JoinEUI copied from a network server's page: separators dropped, cut to 16 digits.
    QApplication::clipboard()->setText(S("de:ad:be:ef:ca:fe:ba:be:00:11"));
    QLineEdit* e = m_w->E_LoRa_JoinEUI;
    e->setFocus();
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(e->text(), S("DEADBEEFCAFEBABE"));
    // Text with other characters is refused as a whole.
    QApplication::clipboard()->setText(S("xyz-deadbeef"));
    // With all selected, an accepted paste would replace the text, so an unchanged text shows the
    // paste was refused.
    e->selectAll();
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(e->text(), S("DEADBEEFCAFEBABE"));
    // pasteRefused() tells a refused paste apart from one that changed nothing.
    QVERIFY(m_w->E_LoRa_JoinEUI->pasteRefused());
}

void TestParamsWindow::bandChoiceRebuildsDataRates()
{
    open();
    TFParGen& w = *m_w;
    // Counts the window's reacted signal, one per choice the window acts on.
    QSignalSpy reactions(&w, &TFParGen::reacted);
    choose(w.CB_LoRa_RF_Band, S("US915"));
    // US915 gives 11 data rates; entry 0 is chosen and the payload size follows it (11).
    QCOMPARE(w.CB_LoRa_DataRate->count(), 11);
    QCOMPARE(w.CB_LoRa_DataRate->currentText(), S("0  -\tLoRa: SF10/125kHz 980 [bit/s]"));
    QCOMPARE(w.E_LoRa_Payload_Size->text(), S("11"));

    choose(w.CB_LoRa_RF_Band, S("EU868"));
    // Going back to EU868 rebuilds the list and again chooses entry 0, now with a payload size of
    // 51.
    QCOMPARE(w.CB_LoRa_DataRate->currentIndex(), 0);
    QCOMPARE(w.E_LoRa_Payload_Size->text(), S("51"));

    choose(w.CB_LoRa_DataRate, S("3 -\tLoRa: SF9/125kHz 1760 [bit/s]"));
    // A data-rate choice sets the payload size from the rate: entry 3 of EU868 gives 115.
    QCOMPARE(w.E_LoRa_Payload_Size->text(), S("115"));
    // Choosing the band already shown keeps the data rate.
    choose(w.CB_LoRa_RF_Band, S("EU868"));
    QCOMPARE(w.CB_LoRa_DataRate->currentIndex(), 3);
    // US915, EU868 and the rate pick reacted; choosing EU868 again did not, which is why the rate
    // stays at entry 3.
    QCOMPARE(reactions.count(), 3);

    // Ticking a check box changes nothing else.
    QTest::mouseClick(w.CB_EtherNetIP_GAT, Qt::LeftButton, {}, QPoint(8, 8));
    QVERIFY(w.CB_EtherNetIP_GAT->isChecked());
    QVERIFY(w.E_EtherNetIP_GAT[0]->isEnabled());
    QCOMPARE(reactions.count(), 3);
}

void TestParamsWindow::loadingTriggersNoReaction()
{
    // The stored payload of 999 and the short key "ab" check that loading takes the rate from the
    // file but does not redo the choice reactions.
    QVERIFY(writeFile(m_parGen,
                      "<Par_Gen><LoRa_RF_Band>EU868</LoRa_RF_Band>"
                      "<LoRa_DataRate>3 -\tLoRa: SF9/125kHz 1760 [bit/s]</LoRa_DataRate>"
                      "<LoRa_Payload_Size>999</LoRa_Payload_Size>"
                      "<LoRa_Activation_Method>Over-the-Air Activation [OTAA]</LoRa_Activation_Method>"
                      "<LoRa_Application_Key>ab</LoRa_Application_Key></Par_Gen>"));
    TFParGen& w = *m_w;
    // The spies are set before open(), so they catch anything emitted while the file loads.
    QSignalSpy reactions(&w, &TFParGen::reacted);
    QSignalSpy edits(w.E_LoRa_Application_Key, &QLineEdit::textEdited);
    QSignalSpy picks(w.CB_LoRa_DataRate, &QComboBox::activated);
    open();
    QCOMPARE(reactions.count(), 0);
    QCOMPARE(edits.count(), 0);
    QCOMPARE(picks.count(), 0);
    QCOMPARE(w.CB_LoRa_RF_Band->currentText(), S("EU868"));
    QCOMPARE(w.CB_LoRa_DataRate->currentIndex(), 3); // a band reaction would have reset it
    // 115 comes from rate 3 of EU868, not from the stored 999.
    QCOMPARE(w.E_LoRa_Payload_Size->text(), S("115"));
    // 318 is the OTAA height, so the stored method laid out the section without a reaction.
    QCOMPARE(w.CP_LoRa->height(), 318);
    QCOMPARE(w.E_LoRa_Application_Key->text(), S("ab")); // taken as stored

    // A stored band outside the list: no band, no data rates, OK refused with 493.
    QVERIFY(writeFile(m_parGen, "<Par_Gen><LoRa_RF_Band>EU 868</LoRa_RF_Band></Par_Gen>"));
    // FormShow reloads into the open window without showing it again.
    QVERIFY(w.FormShow());
    QCOMPARE(reactions.count(), 0);
    QCOMPARE(w.CB_LoRa_RF_Band->currentIndex(), -1);
    QCOMPARE(w.CB_LoRa_DataRate->count(), 0);
    // With no band there are no data rates, and the payload size shows 0.
    QCOMPARE(w.E_LoRa_Payload_Size->text(), S("0"));
    // The method is missing from this file, so the default ABP height of 374 returns.
    QCOMPARE(w.CP_LoRa->height(), 374);
    // Btn_OKClick runs the same checks as a click on OK, and the band check fails first.
    w.Btn_OKClick();
    QCOMPARE(MsgBox::shown().size(), 1);
    QCOMPARE(MsgBox::shown()[0].text, S("Error LoRa!! RF Band cannot be empty"));
}

void TestParamsWindow::okChecksThenSaves()
{
    open();
    TFParGen& w = *m_w;
    // Two bad entries; only the first one in check order, IP box 1, is reported.
    typeInto(w.E_EtherNetIP_IP[0], S("256"));
    typeInto(w.E_EtherNetIP_SM[1], S("x"));
    QTest::keyClick(w.E_EtherNetIP_SM[1], Qt::Key_Return); // Enter presses OK
    QCOMPARE(MsgBox::shown().size(), 1);
    QCOMPARE(MsgBox::shown()[0].kind, MsgBox::Kind::Error);
    QCOMPARE(MsgBox::shown()[0].text, S("Error EtherNet/IP!! IP Address 1 must be between 0 and 255"));
    QVERIFY(w.isVisible());
    QCOMPARE(w.E_EtherNetIP_IP[0]->text(), S("256")); // entries stay
    // The named box gets the focus with its whole text selected, so the next keys replace 256.
    QCOMPARE(QApplication::focusWidget(), w.E_EtherNetIP_IP[0]); // the box it names, ready to retype
    QCOMPARE(w.E_EtherNetIP_IP[0]->selectedText(), S("256"));
    // No file existed before open() and the failed check wrote none.
    QVERIFY(!QFile::exists(m_parGen));

    // Replaces the selected 256 with 10.
    QTest::keyClicks(QApplication::focusWidget(), S("10"));
    typeInto(w.E_EtherNetIP_SM[1], S("0"));
    // AU915 with rate 8 gives the payload size of 33 that the saved file must hold.
    choose(w.CB_LoRa_RF_Band, S("AU915"));
    choose(w.CB_LoRa_DataRate, S("8  - LoRa: SF12/500kHz 980 [bit/s]"));
    // The keys of the default method (ABP) are still to be entered.
    QTest::mouseClick(w.Btn_OK, Qt::LeftButton);
    QCOMPARE(MsgBox::shown().size(), 2);
    QCOMPARE(MsgBox::shown()[1].text, S("Error LoRa!! Device Address must have 4 bytes"));
    // The focus moves to the empty address, so the keys below go into it without a select-all;
    // "26011bda" is saved upper-cased.
    QCOMPARE(QApplication::focusWidget(), w.E_LoRa_Device_Address);
    QTest::keyClicks(w.E_LoRa_Device_Address, S("26011bda"));
    typeInto(w.E_LoRa_Network_Session_Key, QString(32, u'1'));
    typeInto(w.E_LoRa_Application_Session_Key, QString(32, u'2'));
    QTest::mouseClick(w.Btn_OK, Qt::LeftButton);
    // Still two messages: the second OK passed every check and closed the window.
    QCOMPARE(MsgBox::shown().size(), 2);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Accepted));

    const ParGenLoad load = loadParGen(m_parGen);
    QVERIFY(load.result.ok());
    // Loading the saved file gives back exactly the window's values, field by field.
    QCOMPARE(load.values, w.values());
    QCOMPARE(load.values.EtherNetIP_IP1, S("10"));
    QCOMPARE(load.values.LoRa_Payload_Size, S("33"));
}

void TestParamsWindow::cancelDiscardsEdits()
{
    // IP4 = 7 in the file is what a reopened window must show again.
    QVERIFY(writeFile(m_parGen, "<Par_Gen><EtherNetIP_IP4>7</EtherNetIP_IP4></Par_Gen>"));
    const QByteArray before = readFile(m_parGen);
    open();
    typeInto(m_w->E_EtherNetIP_IP[3], S("99"));
    choose(m_w->CB_LoRa_Activation_Method, S("Over-the-Air Activation [OTAA]"));
    // Cancel asks no question, even with edits; see escapeAndCloseAskBeforeDiscarding.
    QTest::mouseClick(m_w->Btn_Cancel, Qt::LeftButton);
    QCOMPARE(m_w->result(), int(QDialog::Rejected));
    QCOMPARE(readFile(m_parGen), before);
    // open() reloads from the file, so neither the typed 99 nor the OTAA choice survives: index 0
    // and the ABP height of 374.
    open();
    QCOMPARE(m_w->E_EtherNetIP_IP[3]->text(), S("7"));
    QCOMPARE(m_w->CB_LoRa_Activation_Method->currentIndex(), 0);
    QCOMPARE(m_w->CP_LoRa->height(), 374);
}

void TestParamsWindow::malformedFileDoesNotOpen()
{
    // The IP2 element is left open on the third line, so the file is not well-formed.
    const QByteArray bad("<Par_Gen>\n<EtherNetIP_IP1>1</EtherNetIP_IP1>\n<EtherNetIP_IP2>2</Par_Gen>");
    QVERIFY(writeFile(m_parGen, bad));
    // exec() returns Rejected without ever showing the window, and one message is recorded.
    QCOMPARE(m_w->exec(), int(QDialog::Rejected));
    QVERIFY(!m_w->isVisible());
    QCOMPARE(MsgBox::shown().size(), 1);
    const QString msg = MsgBox::shown()[0].text;
    // The message names the file and the line of the error.
    QVERIFY2(msg.contains(S("ParGen.xml")) && msg.contains(S("line 3")), qPrintable(msg));
    // The bad file is left as it was.
    QCOMPARE(readFile(m_parGen), bad);
}

void TestParamsWindow::failedWriteKeepsWindowOpen()
{
    // The whole ABP keys make every check pass, so the write is the only thing that can fail.
    const QByteArray old("<Par_Gen><EtherNetIP_IP4>9</EtherNetIP_IP4>" WholeAbpKeys "</Par_Gen>");
    QVERIFY(writeFile(m_parGen, old));
    open();
    {
        // The lock lasts until the end of the block; where the platform cannot make the folder
        // refuse writes, the test is skipped.
        paramtest::LockedFolder lock(m_dir->path());
        if (!lock.ok())
            QSKIP("cannot make a folder refuse writes here");
        QTest::mouseClick(m_w->Btn_OK, Qt::LeftButton);
    }
    QCOMPARE(MsgBox::shown().size(), 1);
    QCOMPARE(MsgBox::shown()[0].kind, MsgBox::Kind::Error);
    // The message holds the file path in the platform's own separators.
    QVERIFY2(MsgBox::shown()[0].text.contains(QDir::toNativeSeparators(m_parGen)),
             qPrintable(MsgBox::shown()[0].text));
    QVERIFY(m_w->isVisible());
    // The old contents are kept whole, and the window stays open with its entries.
    QCOMPARE(readFile(m_parGen), old);
}

void TestParamsWindow::wheelScrollsOnlyOverSections()
{
    open();
    TFParGen& w = *m_w;
    // At 300 px tall the section area is 300 − 69 − 40 = 191 px, too short for both sections, so
    // it gets a scroll range.
    w.resize(460, 300);
    QTRY_COMPARE(w.CPG->height(), 300 - 69 - 40);
    QScrollBar* sb = w.CPG->verticalScrollBar();
    QVERIFY(sb->maximum() > 0);
    const int rateIndex = w.CB_LoRa_DataRate->currentIndex();

    // Sends one wheel step at the centre of the target: a delta of 120 is one notch, negative for
    // down; sendEvent delivers it at once.
    auto wheel = [](QWidget* target, int delta) {
        const QPoint local = target->rect().center();
        QWheelEvent e(local, target->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &e);
    };
    // Over a drop-down list inside the group: the group scrolls, the list keeps its choice.
    wheel(w.CB_LoRa_DataRate, -120);
    QVERIFY(sb->value() > 0);
    QCOMPARE(w.CB_LoRa_DataRate->currentIndex(), rateIndex);
    const int scrolled = sb->value();

    // Over the button panel: not handled, nothing scrolls.
    QVERIFY(!w.FormMouseWheel(w.P_Bottom->mapToGlobal(QPoint(5, 5)), 120));
    wheel(w.P_Bottom, 120);
    QCOMPARE(sb->value(), scrolled);

    // A step up over the viewport is handled and scrolls back up.
    QVERIFY(w.FormMouseWheel(w.CPG->viewport()->mapToGlobal(QPoint(5, 5)), 120));
    QVERIFY(sb->value() < scrolled);
}

void TestParamsWindow::generatedKeysHaveFullLength()
{
    open();
    const QRegularExpression hexOnly(QStringLiteral("^[0-9A-F]+$"));
    // Each hex field with the digit count it must generate.
    const std::pair<HexField*, int> fields[] = {{m_w->E_LoRa_Device_Address, 8},
                                                 {m_w->E_LoRa_JoinEUI, 16},
                                                 {m_w->E_LoRa_Network_Session_Key, 32},
                                                 {m_w->E_LoRa_Application_Session_Key, 32},
                                                 {m_w->E_LoRa_Application_Key, 32},
                                                 {m_w->E_LoRa_DevEUI, 16}};
    // The window lists exactly these six hex fields.
    QCOMPARE(m_w->hexEdits().size(), 6);
    for (const auto& [e, len] : fields) {
        QVERIFY(m_w->hexEdits().contains(e));
        // A value is set first, so each generation replaces a value and asks before doing so.
        e->setText(S("12"));
        QCOMPARE(e->digits(), len);
        const std::unique_ptr<QMenu> menu(e->createHelperMenu());
        QAction* gen = menuAction(menu.get(), "Act_Generate_Random");
        QVERIFY(gen);
        // The menu entry's text is Txt(980).
        QCOMPARE(gen->text(), Txt(980));
        gen->trigger();
        const QString first = e->text();
        QCOMPARE(first.size(), len);
        QVERIFY2(hexOnly.match(first).hasMatch(), qPrintable(first));
        QVERIFY(!e->isShort());
        gen->trigger();
        // A second trigger gives different digits from the first.
        QVERIFY2(e->text() != first, qPrintable(first)); // fresh digits each time
    }
    // Each generation over a value asked first (and was answered Yes).
    QCOMPARE(MsgBox::shown().size(), 2 * 6);
    MsgBox::clearShown();
    // The generated values are saved like typed ones.
    const QString key = m_w->E_LoRa_Application_Key->text();
    // Generation filled the ABP keys too, so OK passes with no message and saves the new key.
    m_w->Btn_OKClick();
    QVERIFY(MsgBox::shown().isEmpty());
    QVERIFY(readFile(m_parGen).contains(key.toLatin1()));
}

void TestParamsWindow::shortFieldIsMarkedNotRefused()
{
    // JoinEUI holds 3 of 16 digits; the address is whole and must not be marked.
    writeFile(m_parGen, "<Par_Gen><LoRa_JoinEUI>ABC</LoRa_JoinEUI>"
                                   "<LoRa_Device_Address>0123ABCD</LoRa_Device_Address></Par_Gen>");
    open();
    HexField* eui = m_w->E_LoRa_JoinEUI;
    HexField* addr = m_w->E_LoRa_Device_Address;
    // Loaded short: marked, with the count in the tool tip under the hint.
    QVERIFY(eui->isShort());
    QVERIFY(!eui->styleSheet().isEmpty());
    // The tool tip is the field's hint, then a line with the digit count.
    QCOMPARE(eui->toolTip(), Txt(416) + S("\n") + S("3 of 16 hex digits entered"));
    QVERIFY(!addr->isShort());
    QVERIFY(addr->styleSheet().isEmpty());
    QCOMPARE(addr->toolTip(), Txt(414));

    // Typing follows the count; blanks are not digits.
    typeInto(eui, S("12 4"));
    QCOMPARE(eui->toolTip(), Txt(416) + S("\n") + S("3 of 16 hex digits entered"));
    // With all 16 digits the mark goes, and the tool tip is the hint alone.
    typeInto(eui, S("0123456789abcdef"));
    QVERIFY(!eui->isShort());
    QVERIFY(eui->styleSheet().isEmpty());
    QCOMPARE(eui->toolTip(), Txt(416));
    eui->setFocus();
    // Removing one digit gives 15 of 16 and marks the field again.
    QTest::keyClick(eui, Qt::Key_Backspace);
    QVERIFY(eui->isShort());
    QVERIFY(eui->toolTip().endsWith(S("15 of 16 hex digits entered")));

    // A language switch keeps the count line under the new hint.
    m_w->Set_Lang();
    QVERIFY(eui->toolTip().endsWith(S("15 of 16 hex digits entered")));

    // The mark refuses nothing; OK holds only the chosen method's keys to their lengths (here
    // ABP's, so the short JoinEUI of OTAA is saved as typed once the session keys are whole).
    m_w->Btn_OKClick();
    QCOMPARE(MsgBox::shown().size(), 1);
    QCOMPARE(MsgBox::shown()[0].text, Txt(502));
    MsgBox::clearShown();
    m_w->E_LoRa_Network_Session_Key->setText(QString(32, u'1'));
    m_w->E_LoRa_Application_Session_Key->setText(QString(32, u'2'));
    m_w->Btn_OKClick();
    QVERIFY(MsgBox::shown().isEmpty());
    // The short JoinEUI is saved as typed, 15 digits, upper-cased.
    QVERIFY(readFile(m_parGen).contains("<LoRa_JoinEUI>0123456789ABCDE</LoRa_JoinEUI>"));
}

void TestParamsWindow::failureFocusesItsField_data()
{
    QTest::addColumn<bool>("otaa");
    // Each change is applied in list order, so the gateway box is ticked before its fourth box is
    // filled.
    QTest::addColumn<QStringList>("changes"); // "input=text"; a check box takes "1" or "0"
    QTest::addColumn<bool>("collapsed");      // the section of the input is collapsed first
    // The number of the text that the message must start with.
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("focus");
    QTest::newRow("ABP: short device address") << false << QStringList{"E_LoRa_Device_Address=2601"} << false << 500
                                               << "E_LoRa_Device_Address";
    QTest::newRow("ABP: empty application session key")
        << false << QStringList{"E_LoRa_Application_Session_Key="} << false << 503 << "E_LoRa_Application_Session_Key";
    QTest::newRow("OTAA: short JoinEUI") << true << QStringList{"E_LoRa_JoinEUI=70B3"} << false << 501 << "E_LoRa_JoinEUI";
    QTest::newRow("OTAA: application key a digit short")
        << true << QStringList{"E_LoRa_Application_Key=" + QString(31, u'A')} << false << 504 << "E_LoRa_Application_Key";
    QTest::newRow("DevEUI given but short") << false << QStringList{"E_LoRa_DevEUI=0004A30B"} << false << 992 << "E_LoRa_DevEUI";
    QTest::newRow("third IP box") << false << QStringList{"E_EtherNetIP_IP3=300"} << false << 852 << "E_EtherNetIP_IP3";
    QTest::newRow("fourth gateway box, gateway on")
        << false << QStringList{"CB_EtherNetIP_GAT=1", "E_EtherNetIP_GAT4=x"} << false << 861 << "E_EtherNetIP_GAT4";
    QTest::newRow("output bytes, at the bottom") << false << QStringList{"E_EtherNetIP_NByte_Out=497"} << false << 864
                                                 << "E_EtherNetIP_NByte_Out";
    QTest::newRow("collapsed section opens") << false << QStringList{"E_LoRa_Device_Address="} << true << 500
                                             << "E_LoRa_Device_Address";
    QTest::newRow("collapsed EtherNet/IP section opens")
        << false << QStringList{"E_EtherNetIP_SM1=-1"} << true << 854 << "E_EtherNetIP_SM1";
}

// After a data-check message the focus is on the field it names, in view, its section open.
void TestParamsWindow::failureFocusesItsField()
{
    QFETCH(bool, otaa);
    QFETCH(QStringList, changes);
    QFETCH(bool, collapsed);
    QFETCH(int, entry);
    QFETCH(QString, focus);
    // The file holds whole keys for both methods, so only the row's own change can fail the check.
    QVERIFY(writeFile(m_parGen, QByteArray("<Par_Gen>") + WholeAbpKeys
                                    + "<LoRa_JoinEUI>70B3D57ED0000001</LoRa_JoinEUI>"
                                      "<LoRa_Application_Key>202122232425262728292A2B2C2D2E2F</LoRa_Application_Key>"
                                    + (otaa ? "<LoRa_Activation_Method>Over-the-Air Activation [OTAA]</LoRa_Activation_Method>" : "")
                                    + "</Par_Gen>"));
    const QByteArray before = readFile(m_parGen);
    open();
    TFParGen& w = *m_w;
    // At 320 px the sections scroll, so the named field can start out of view.
    w.resize(460, 320); // the sections scroll
    QTRY_COMPARE(w.CPG->height(), 320 - 69 - 40);
    for (const QString& c : changes) {
        // The input is found by the object name before "="; the text after it is the value.
        QWidget* input = w.findChild<QWidget*>(c.section(QLatin1Char('='), 0, 0));
        QVERIFY2(input, qPrintable(c));
        if (auto* box = qobject_cast<QCheckBox*>(input))
            box->setChecked(c.section(QLatin1Char('='), 1) == QLatin1String("1"));
        else
            qobject_cast<QLineEdit*>(input)->setText(c.section(QLatin1Char('='), 1));
    }
    QWidget* expected = w.findChild<QWidget*>(focus);
    QVERIFY(expected);
    // The section is whichever one contains the expected input.
    CollapsibleSection* section = w.CP_LoRa->isAncestorOf(expected) ? w.CP_LoRa : w.CP_EtherNetIP;
    if (collapsed) {
        section->setCollapsed(true);
        QVERIFY(!expected->isVisible());
    }
    // The focus starts on OK, so a focus on the named field afterwards is the window's doing.
    w.Btn_OK->setFocus();
    QTest::mouseClick(w.Btn_OK, Qt::LeftButton);

    QCOMPARE(MsgBox::shown().size(), 1);
    // The message only has to start with the text, as more can follow it.
    QVERIFY2(MsgBox::shown()[0].text.startsWith(Txt(entry)), qPrintable(MsgBox::shown()[0].text));
    QVERIFY(w.isVisible());
    QCOMPARE(readFile(m_parGen), before);
    QCOMPARE(QApplication::focusWidget(), expected);
    QVERIFY(!section->isCollapsed());
    const QRect inGroup(expected->mapTo(w.CPG->viewport(), QPoint(0, 0)), expected->size());
    QVERIFY2(w.CPG->viewport()->rect().contains(inGroup), qPrintable(focus));
}

void TestParamsWindow::devEuiIsOptionalButWhole()
{
    // Whole ABP keys, so DevEUI is the only field in question.
    QVERIFY(writeFile(m_parGen, "<Par_Gen>" WholeAbpKeys "</Par_Gen>"));
    open();
    TFParGen& w = *m_w;
    const QLabel* label = w.findChild<QLabel*>(S("L_LoRa_DevEUI"));
    QVERIFY(label);
    QCOMPARE(label->text(), S("DevEUI"));
    QCOMPARE(w.E_LoRa_DevEUI->hint(), Txt(991));
    QCOMPARE(w.E_LoRa_DevEUI->digits(), 16);
    // Left empty: saved without the element, as files have always been.
    w.Btn_OKClick();
    QVERIFY(MsgBox::shown().isEmpty());
    QVERIFY(!readFile(m_parGen).contains("LoRa_DevEUI"));

    open();
    // Typed in lower case, saved upper-cased, and written as the last element before the closing
    // tag.
    typeInto(w.E_LoRa_DevEUI, S("0004a30b001c0530"));
    w.Btn_OKClick();
    QVERIFY(MsgBox::shown().isEmpty());
    QVERIFY(readFile(m_parGen).contains("<LoRa_DevEUI>0004A30B001C0530</LoRa_DevEUI></Par_Gen>"));
    open();
    // A reload shows the stored DevEUI.
    QCOMPARE(w.E_LoRa_DevEUI->text(), S("0004A30B001C0530"));
}

void TestParamsWindow::escapeAndCloseAskBeforeDiscarding_data()
{
    QTest::addColumn<QString>("how");    // escape, close box, cancel
    // "undone" types 99 and then the stored 7 again, which must count as no edit.
    QTest::addColumn<QString>("edit");   // "": none; "kept"; "undone": typed, then typed back
    QTest::addColumn<bool>("discard");   // the answer to the question, if one is asked
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closes");
    QTest::newRow("escape, no edits") << "escape" << "" << false << false << true;
    QTest::newRow("escape, edits, No") << "escape" << "kept" << false << true << false;
    QTest::newRow("escape, edits, Yes") << "escape" << "kept" << true << true << true;
    QTest::newRow("escape, edit undone") << "escape" << "undone" << false << false << true;
    QTest::newRow("close box, edits, No") << "close box" << "kept" << false << true << false;
    QTest::newRow("close box, no edits") << "close box" << "" << false << false << true;
    // Cancel discards without asking, even with edits.
    QTest::newRow("cancel, edits") << "cancel" << "kept" << false << false << true;
}

// Escape and the close box ask before unsaved edits are thrown away; Cancel does not.
void TestParamsWindow::escapeAndCloseAskBeforeDiscarding()
{
    QFETCH(QString, how);
    QFETCH(QString, edit);
    QFETCH(bool, discard);
    QFETCH(bool, asked);
    QFETCH(bool, closes);
    QVERIFY(writeFile(m_parGen, "<Par_Gen><EtherNetIP_IP4>7</EtherNetIP_IP4></Par_Gen>"));
    const QByteArray before = readFile(m_parGen);
    open();
    TFParGen& w = *m_w;
    if (!edit.isEmpty()) {
        typeInto(w.E_EtherNetIP_IP[3], S("99"));
        if (edit == QLatin1String("undone"))
            typeInto(w.E_EtherNetIP_IP[3], S("7"));
    }
    // The answer is set only when a question is expected.
    if (asked)
        MsgBox::setNextAnswer(discard ? QMessageBox::Yes : QMessageBox::No);
    // Escape goes to the focused input; the close box is reached through close().
    if (how == QLatin1String("escape"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else if (how == QLatin1String("close box"))
        w.close();
    else
        QTest::mouseClick(w.Btn_Cancel, Qt::LeftButton);

    // A question is recorded only when there are edits and the window was not left by Cancel.
    QCOMPARE(MsgBox::shown().size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(MsgBox::shown()[0].kind, MsgBox::Kind::Question);
        QCOMPARE(MsgBox::shown()[0].text, Txt(994));
    }
    QCOMPARE(w.isVisible(), !closes);
    if (closes)
        QCOMPARE(w.result(), int(QDialog::Rejected));
    else
        QCOMPARE(w.E_EtherNetIP_IP[3]->text(), S("99")); // the edits are still there
    // The file is unchanged on every path, whatever the answer.
    QCOMPARE(readFile(m_parGen), before);
}

void TestParamsWindow::enterOnCancelCancels()
{
    // Whole ABP keys, so the second part's OK passes its checks.
    QVERIFY(writeFile(m_parGen, "<Par_Gen>" WholeAbpKeys "</Par_Gen>"));
    const QByteArray before = readFile(m_parGen);
    open();
    typeInto(m_w->E_EtherNetIP_IP[3], S("7"));
    m_w->Btn_Cancel->setFocus();
    // Return on the focused Cancel button cancels, even with an edit, and without a question.
    QTest::keyClick(m_w->Btn_Cancel, Qt::Key_Return);
    QVERIFY(!m_w->isVisible());
    QCOMPARE(m_w->result(), int(QDialog::Rejected));
    QCOMPARE(readFile(m_parGen), before);

    // In a hex field Enter presses OK.
    open();
    typeInto(m_w->E_EtherNetIP_IP[3], S("7"));
    m_w->E_LoRa_JoinEUI->setFocus();
    // Enter in a hex field presses OK, which saves the edited IP4.
    QTest::keyClick(m_w->E_LoRa_JoinEUI, Qt::Key_Enter);
    QVERIFY(MsgBox::shown().isEmpty());
    QCOMPARE(m_w->result(), int(QDialog::Accepted));
    QVERIFY(readFile(m_parGen).contains("<EtherNetIP_IP4>7</EtherNetIP_IP4>"));
}

// The data-rate pop-up is wide enough for the widest text of every band, its TAB drawn as a gap;
// the text chosen keeps its TAB for ParGen.xml.
void TestParamsWindow::dataRatePopupShowsWholeTexts()
{
    open();
    QComboBox* cb = m_w->CB_LoRa_DataRate;
    // Each band fills the list with its own rates, so every band's texts are measured in turn.
    for (const QString& band : {S("AS923"), S("AU915"), S("US915"), S("EU868")}) {
        choose(m_w->CB_LoRa_RF_Band, band);
        cb->showPopup();
        QAbstractItemView* view = cb->view();
        QTRY_VERIFY(view->isVisible());
        for (int i = 0; i < cb->count(); ++i) {
            // A TAB is measured as two blanks; the pop-up must be at least 4 px wider than the
            // widest item, and each item's rectangle as wide as its text.
            const QString shown = cb->itemText(i).replace(QLatin1Char('\t'), S("  "));
            const int needed = view->fontMetrics().horizontalAdvance(shown);
            QVERIFY2(view->viewport()->width() >= needed + 4,
                     qPrintable(QStringLiteral("%1: %2 < %3").arg(shown).arg(view->viewport()->width()).arg(needed)));
            QVERIFY2(view->visualRect(cb->model()->index(i, 0)).width() >= needed, qPrintable(shown));
        }
        // The pop-up is closed before the next band rebuilds the list.
        cb->hidePopup();
    }
    choose(m_w->CB_LoRa_RF_Band, S("AS923"));
    choose(cb, S("6\t- LoRa: SF7/250kHz 11000 [bit/s]"));
    // The stored value keeps the TAB as it appears in the list entry.
    QCOMPARE(m_w->values().LoRa_DataRate, S("6\t- LoRa: SF7/250kHz 11000 [bit/s]"));
}

void TestParamsWindow::rulesThatNoLongerFitAreNamed_data()
{
    QTest::addColumn<QByteArray>("band");     // the file's band; its data rate is entry 0
    QTest::addColumn<QList<int>>("rules");    // Num. Byte of each uplink rule; negative: not enabled
    QTest::addColumn<QString>("toBand");      // chosen in the window (entry 0 of its data rates)
    QTest::addColumn<QStringList>("named");   // "rule:bytes" named by the warning; empty: no warning
    QTest::addColumn<bool>("saveAnyway");
    // With EU868 entry 0 the payload is 51, so the limit is 49: rules 1 (100) and 3 (60) no longer
    // fit, rule 0 (10) does, and rule 2 is not enabled.
    const QList<int> rules{10, 100, -200, 60};
    QTest::newRow("lowered: two rules named, No") << QByteArray("AS923") << rules << "EU868" << QStringList{"1:100", "3:60"} << false;
    QTest::newRow("lowered: Yes saves") << QByteArray("AS923") << rules << "EU868" << QStringList{"1:100", "3:60"} << true;
    // US915 gives a payload of 11, so the limit is 9: 5 still fits, and the 50-byte rule is not
    // enabled.
    QTest::newRow("lowered, rules still fit") << QByteArray("AS923") << QList<int>{5, -50} << "US915"
                                              << QStringList{} << false;
    // US915 to EU868 raises the payload from 11 to 51; a 100-byte rule is still too big, but only
    // a lowering warns.
    QTest::newRow("raised, still short: not this window's warning")
        << QByteArray("US915") << QList<int>{100} << "EU868" << QStringList{} << false;
    // Twelve rules too big: the first ten are named by index, and the last line counts the other
    // 2.
    QTest::newRow("ten named, the rest counted")
        << QByteArray("AS923") << QList<int>(12, 100) << "US915"
        << QStringList{"0:100", "1:100", "2:100", "3:100", "4:100", "5:100", "6:100", "7:100", "8:100", "9:100", "+2"} << false;
    // No rule file is written, and OK saves without a question.
    QTest::newRow("no rule file") << QByteArray("AS923") << QList<int>{} << "US915" << QStringList{} << false;
}

// OK that lowers the payload size below what saved enabled uplink rules need (Num. Byte + 2)
// names those rules and the new limit, and asks whether to save anyway.
void TestParamsWindow::rulesThatNoLongerFitAreNamed()
{
    QFETCH(QByteArray, band);
    QFETCH(QList<int>, rules);
    QFETCH(QString, toBand);
    QFETCH(QStringList, named);
    QFETCH(bool, saveAnyway);
    // The file gives the band and whole ABP keys; its data rate is left to entry 0.
    QVERIFY(writeFile(m_parGen, "<Par_Gen><LoRa_RF_Band>" + band + "</LoRa_RF_Band>" WholeAbpKeys "</Par_Gen>"));
    // The rule file is written beside ParGen.xml only when the row has rules.
    const QString ruleFile = m_dir->filePath(QStringLiteral("LoRaWAN_SetAccess.xml"));
    if (!rules.isEmpty())
        QVERIFY(writeFile(ruleFile, uplinkRules(rules)));
    const QByteArray before = readFile(m_parGen);
    open();
    choose(m_w->CB_LoRa_RF_Band, toBand);
    // Read after the band choice, so this is the new, lowered payload size that the message names.
    const int payload = m_w->E_LoRa_Payload_Size->text().toInt();
    const bool warned = !named.isEmpty();
    if (warned)
        MsgBox::setNextAnswer(saveAnyway ? QMessageBox::Yes : QMessageBox::No);
    QTest::mouseClick(m_w->Btn_OK, Qt::LeftButton);

    QCOMPARE(MsgBox::shown().size(), warned ? 1 : 0);
    if (warned) {
        // The message is a head line with the payload size and the size less 2, then one line per
        // named rule or the count line, then the closing question, joined by newlines.
        QStringList lines{Txt(995).arg(QString::number(payload), QString::number(payload - 2))};
        for (const QString& n : named)
            lines << (n.startsWith(QLatin1Char('+')) ? Txt(998).arg(n.mid(1)) : Txt(996).arg(n.section(QLatin1Char(':'), 0, 0), n.section(QLatin1Char(':'), 1)));
        lines << Txt(999);
        QCOMPARE(MsgBox::shown()[0].kind, MsgBox::Kind::Question);
        QCOMPARE(MsgBox::shown()[0].text, lines.join(QLatin1Char('\n')));
    }
    // Saved when there was no warning or the answer was Yes; otherwise the window stays open and
    // the file is unchanged.
    const bool saved = !warned || saveAnyway;
    QCOMPARE(m_w->isVisible(), !saved);
    QCOMPARE(readFile(m_parGen) == before, !saved);
}

// QTEST_MAIN builds the application and runs every slot; the moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(TestParamsWindow)
#include "test_params_window.moc"
