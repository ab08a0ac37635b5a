// The parameter window on the offscreen platform: what only the window shows.
#include "base/Preferences.h"
#include "base/Project.h"
#include "params/ParGenWindow.h"
#include "params_test_util.h"
#include "text/TextTable.h"
#include "widgets/CollapsibleSection.h"
#include "widgets/HexField.h"
#include "widgets/MsgBox.h"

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

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

// What a user's choice in a drop-down list does: select the entry and report it as activated.
void choose(QComboBox* cb, const QString& text)
{
    const int i = cb->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    cb->setCurrentIndex(i);
    emit cb->activated(i);
}

void typeInto(QLineEdit* e, const QString& text)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
}

} // namespace

class TestParamsWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        texts().Fill_Default_Texts();
        MsgBox::setRecording(true);
    }
    void init()
    {
        preferences().setValues({});
        MsgBox::clearShown();
        QVERIFY(m_dir.emplace().isValid());
        const Project project = Project::at(QStringLiteral("Plant"), m_dir->path());
        m_parGen = project.parGenFile;
        QCOMPARE(m_parGen, m_dir->filePath(QStringLiteral("ParGen.xml")));
        m_w = std::make_unique<TFParGen>();
        m_w->setProject(project);
        // The controls, as the window's first showing builds them: the tests reach them first.
        m_w->ensureBuilt();
    }
    void cleanup()
    {
        m_w.reset();
        m_dir.reset();
    }

    void sectionsFollowActivationMethod();
    void headerClickCollapsesSection();
    void dotMovesFocus_data();
    void dotMovesFocus();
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

private:
    // The action of a hex field's context menu with the given object name.
    QAction* menuAction(QMenu* menu, const char* name)
    {
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1String(name))
                return a;
        return nullptr;
    }
    // Loads the file as a showing does and shows the window, active.
    void open()
    {
        QVERIFY(m_w->FormShow());
        m_w->show();
        m_w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_w.get()));
    }
    std::optional<QTemporaryDir> m_dir;
    std::unique_ptr<TFParGen> m_w;
    QString m_parGen; // the open configuration's ParGen.xml
};

void TestParamsWindow::sectionsFollowActivationMethod()
{
    open();
    TFParGen& w = *m_w;
    QCOMPARE(w.width(), 460);
    QCOMPARE(w.CP_LoRa->geometry(), QRect(0, 0, w.CPG->viewport()->width(), 346));
    QCOMPARE(w.CP_EtherNetIP->y(), 346);
    QCOMPARE(w.CP_EtherNetIP->height(), 206);
    // Address boxes: 55 wide every 61 px from the input column, one row per address.
    QWidget* body = w.CP_EtherNetIP->body();
    QCOMPARE(QRect(w.E_EtherNetIP_IP[0]->mapTo(body, QPoint(0, 0)), w.E_EtherNetIP_IP[0]->size()), QRect(191, 9, 55, 21));
    QCOMPARE(w.E_EtherNetIP_SM[2]->mapTo(body, QPoint(0, 0)), QPoint(313, 37));
    QCOMPARE(w.E_EtherNetIP_GAT[3]->mapTo(body, QPoint(0, 0)), QPoint(374, 66));
    QCOMPARE(w.CP_LoRa->caption(), S("1. LoRaWAN"));
    QCOMPARE(w.CP_EtherNetIP->caption(), S("2. EtherNet/IP"));

    // The user steps the method list to OTAA with the keyboard.
    w.CB_LoRa_Activation_Method->setFocus();
    QTest::keyClick(w.CB_LoRa_Activation_Method, Qt::Key_Down);
    QCOMPARE(w.CB_LoRa_Activation_Method->currentIndex(), 1);
    QCOMPARE(w.CP_LoRa->height(), 290);
    QCOMPARE(w.CP_EtherNetIP->y(), 290);
    QVERIFY(!w.E_LoRa_Device_Address->isVisible());
    QVERIFY(w.E_LoRa_Application_Key->isVisible());
    QCOMPARE(w.E_LoRa_Application_Key->y(), 233);
    QVERIFY(w.E_LoRa_JoinEUI->isVisible());

    QTest::keyClick(w.CB_LoRa_Activation_Method, Qt::Key_Up);
    QCOMPARE(w.CP_LoRa->height(), 346);
    QCOMPARE(w.CP_EtherNetIP->y(), 346);
    QVERIFY(w.E_LoRa_Network_Session_Key->isVisible());
    QVERIFY(!w.E_LoRa_Application_Key->isVisible());

    // Wider is refused; taller enlarges the section area.
    w.resize(600, 820);
    QTRY_COMPARE(w.height(), 820);
    QCOMPARE(w.width(), 460);
    QCOMPARE(w.CPG->geometry(), QRect(0, 69, 460, 820 - 69 - 40));

    // No label cuts its text, and each input shows its hint.
    for (QLabel* l : w.findChildren<QLabel*>())
        QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(l->objectName()));
    for (QCheckBox* c : w.findChildren<QCheckBox*>())
        QVERIFY2(c->width() >= c->sizeHint().width(), qPrintable(c->objectName()));
    QCOMPARE(w.E_EtherNetIP_GAT[3]->toolTip(), S("Insert Fourth byte of Default Gateway"));
    QCOMPARE(w.Btn_OK->toolTip(), S("Confirm and Save the current configuration"));
}

void TestParamsWindow::headerClickCollapsesSection()
{
    open();
    TFParGen& w = *m_w;
    QTest::mouseClick(w.CP_LoRa, Qt::LeftButton, {}, QPoint(60, 10));
    QCOMPARE(w.CP_LoRa->height(), CollapsibleSection::HeaderHeight);
    QCOMPARE(w.CP_EtherNetIP->y(), CollapsibleSection::HeaderHeight);
    // A method change while collapsed is kept for when the section opens again.
    choose(w.CB_LoRa_Activation_Method, S("Over-the-Air Activation [OTAA]"));
    QCOMPARE(w.CP_EtherNetIP->y(), CollapsibleSection::HeaderHeight);
    QTest::mouseClick(w.CP_LoRa, Qt::LeftButton, {}, QPoint(60, 10));
    QCOMPARE(w.CP_LoRa->height(), 290);
    QCOMPARE(w.CP_EtherNetIP->y(), 290);
    // A click below the header does nothing.
    QTest::mouseClick(w.CP_EtherNetIP, Qt::LeftButton, {}, QPoint(5, 100));
    QCOMPARE(w.CP_EtherNetIP->height(), 206);
}

void TestParamsWindow::dotMovesFocus_data()
{
    QTest::addColumn<int>("from"); // position in the chain IP1..IP4, SM1..SM4, GAT1..GAT4
    QTest::addColumn<int>("to");
    QTest::newRow("IP1 to IP2") << 0 << 1;
    QTest::newRow("IP4 to SM1") << 3 << 4;
    QTest::newRow("SM4 to GAT1") << 7 << 8;
    QTest::newRow("GAT3 to GAT4") << 10 << 11;
    QTest::newRow("GAT4 keeps focus") << 11 << 11;
}

void TestParamsWindow::dotMovesFocus()
{
    QFETCH(int, from);
    QFETCH(int, to);
    open();
    QLineEdit* chain[12];
    for (int k = 0; k < 4; ++k) {
        chain[k] = m_w->E_EtherNetIP_IP[k];
        chain[4 + k] = m_w->E_EtherNetIP_SM[k];
        chain[8 + k] = m_w->E_EtherNetIP_GAT[k];
    }
    typeInto(chain[from], S("12"));
    QTest::keyClick(chain[from], '.');
    QCOMPARE(chain[from]->text(), S("12"));
    QCOMPARE(QApplication::focusWidget(), chain[to]);
    if (to != from)
        QCOMPARE(chain[to]->selectedText(), chain[to]->text()); // the next box is overwritten by typing

    // The byte-count fields have no key filter.
    typeInto(m_w->E_EtherNetIP_NByte_In, S("1.5"));
    QCOMPARE(m_w->E_EtherNetIP_NByte_In->text(), S("1.5"));
}

void TestParamsWindow::tabOrder()
{
    open();
    TFParGen& w = *m_w;
    const QList<QWidget*> lora = {w.CB_LoRa_Transmission_Type, w.E_LoRa_Payload_Size, w.CB_LoRa_Activation_Method,
                                  w.E_LoRa_Device_Address, w.E_LoRa_JoinEUI, w.E_LoRa_Network_Session_Key};
    const QList<QWidget*> enip = {w.E_EtherNetIP_SM[3], w.CB_EtherNetIP_GAT, w.E_EtherNetIP_GAT[0]};
    for (const QList<QWidget*>& chain : {lora, enip}) {
        chain.first()->setFocus(Qt::TabFocusReason);
        for (int i = 1; i < chain.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), chain[i]);
        }
    }
}

void TestParamsWindow::hexFilter_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letters upper-cased, others dropped, blank kept")
        << S("E_LoRa_JoinEUI") << S("1aG-. bz") << S("1A B");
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
    QApplication::clipboard()->setText(S("xyz-deadbeefcafebabe0011"));
    QLineEdit* e = m_w->E_LoRa_JoinEUI;
    e->setFocus();
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(e->text(), S("XYZ-DEADBEEFCAFE"));
}

void TestParamsWindow::bandChoiceRebuildsDataRates()
{
    open();
    TFParGen& w = *m_w;
    QSignalSpy reactions(&w, &TFParGen::reacted);
    choose(w.CB_LoRa_RF_Band, S("US915"));
    QCOMPARE(w.CB_LoRa_DataRate->count(), 11);
    QCOMPARE(w.CB_LoRa_DataRate->currentText(), S("0  -\tLoRa: SF10/125kHz 980 [bit/s]"));
    QCOMPARE(w.E_LoRa_Payload_Size->text(), S("11"));

    choose(w.CB_LoRa_RF_Band, S("EU868"));
    QCOMPARE(w.CB_LoRa_DataRate->currentIndex(), 0);
    QCOMPARE(w.E_LoRa_Payload_Size->text(), S("51"));

    choose(w.CB_LoRa_DataRate, S("3 -\tLoRa: SF9/125kHz 1760 [bit/s]"));
    QCOMPARE(w.E_LoRa_Payload_Size->text(), S("115"));
    // Choosing the band already shown keeps the data rate.
    choose(w.CB_LoRa_RF_Band, S("EU868"));
    QCOMPARE(w.CB_LoRa_DataRate->currentIndex(), 3);
    QCOMPARE(reactions.count(), 3);

    // Ticking a check box changes nothing else.
    QTest::mouseClick(w.CB_EtherNetIP_GAT, Qt::LeftButton, {}, QPoint(8, 8));
    QVERIFY(w.CB_EtherNetIP_GAT->isChecked());
    QVERIFY(w.E_EtherNetIP_GAT[0]->isEnabled());
    QCOMPARE(reactions.count(), 3);
}

void TestParamsWindow::loadingTriggersNoReaction()
{
    QVERIFY(writeFile(m_parGen,
                      "<Par_Gen><LoRa_RF_Band>EU868</LoRa_RF_Band>"
                      "<LoRa_DataRate>3 -\tLoRa: SF9/125kHz 1760 [bit/s]</LoRa_DataRate>"
                      "<LoRa_Payload_Size>999</LoRa_Payload_Size>"
                      "<LoRa_Activation_Method>Over-the-Air Activation [OTAA]</LoRa_Activation_Method>"
                      "<LoRa_Application_Key>ab</LoRa_Application_Key></Par_Gen>"));
    TFParGen& w = *m_w;
    QSignalSpy reactions(&w, &TFParGen::reacted);
    QSignalSpy edits(w.E_LoRa_Application_Key, &QLineEdit::textEdited);
    QSignalSpy picks(w.CB_LoRa_DataRate, &QComboBox::activated);
    open();
    QCOMPARE(reactions.count(), 0);
    QCOMPARE(edits.count(), 0);
    QCOMPARE(picks.count(), 0);
    QCOMPARE(w.CB_LoRa_RF_Band->currentText(), S("EU868"));
    QCOMPARE(w.CB_LoRa_DataRate->currentIndex(), 3); // a band reaction would have reset it
    QCOMPARE(w.E_LoRa_Payload_Size->text(), S("115"));
    QCOMPARE(w.CP_LoRa->height(), 290);
    QCOMPARE(w.E_LoRa_Application_Key->text(), S("ab")); // taken as stored

    // A stored band outside the list: no band, no data rates, OK refused with 493.
    QVERIFY(writeFile(m_parGen, "<Par_Gen><LoRa_RF_Band>EU 868</LoRa_RF_Band></Par_Gen>"));
    QVERIFY(w.FormShow());
    QCOMPARE(reactions.count(), 0);
    QCOMPARE(w.CB_LoRa_RF_Band->currentIndex(), -1);
    QCOMPARE(w.CB_LoRa_DataRate->count(), 0);
    QCOMPARE(w.E_LoRa_Payload_Size->text(), S("0"));
    QCOMPARE(w.CP_LoRa->height(), 346);
    w.Btn_OKClick();
    QCOMPARE(MsgBox::shown().size(), 1);
    QCOMPARE(MsgBox::shown()[0].text, S("Error LoRa!! RF Band cannot be empty"));
}

void TestParamsWindow::okChecksThenSaves()
{
    open();
    TFParGen& w = *m_w;
    typeInto(w.E_EtherNetIP_IP[0], S("256"));
    typeInto(w.E_EtherNetIP_SM[1], S("x"));
    QTest::keyClick(w.E_EtherNetIP_SM[1], Qt::Key_Return); // Enter does not press OK
    QVERIFY(MsgBox::shown().isEmpty());
    QTest::mouseClick(w.Btn_OK, Qt::LeftButton);
    QCOMPARE(MsgBox::shown().size(), 1);
    QCOMPARE(MsgBox::shown()[0].kind, MsgBox::Kind::Error);
    QCOMPARE(MsgBox::shown()[0].text, S("Error EtherNet/IP!! IP Address 1 must be between 0 and 255"));
    QVERIFY(w.isVisible());
    QCOMPARE(w.E_EtherNetIP_IP[0]->text(), S("256")); // entries stay
    QVERIFY(!QFile::exists(m_parGen));

    typeInto(w.E_EtherNetIP_IP[0], S("10"));
    typeInto(w.E_EtherNetIP_SM[1], S("0"));
    choose(w.CB_LoRa_RF_Band, S("AU915"));
    choose(w.CB_LoRa_DataRate, S("8  - LoRa: SF12/500kHz 980 [bit/s]"));
    QTest::mouseClick(w.Btn_OK, Qt::LeftButton);
    QCOMPARE(MsgBox::shown().size(), 1);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Accepted));

    const ParGenLoad load = loadParGen(m_parGen);
    QVERIFY(load.result.ok());
    QCOMPARE(load.values, w.values());
    QCOMPARE(load.values.EtherNetIP_IP1, S("10"));
    QCOMPARE(load.values.LoRa_Payload_Size, S("33"));
}

void TestParamsWindow::cancelDiscardsEdits()
{
    QVERIFY(writeFile(m_parGen, "<Par_Gen><EtherNetIP_IP4>7</EtherNetIP_IP4></Par_Gen>"));
    const QByteArray before = readFile(m_parGen);
    open();
    typeInto(m_w->E_EtherNetIP_IP[3], S("99"));
    choose(m_w->CB_LoRa_Activation_Method, S("Over-the-Air Activation [OTAA]"));
    QTest::mouseClick(m_w->Btn_Cancel, Qt::LeftButton);
    QCOMPARE(m_w->result(), int(QDialog::Rejected));
    QCOMPARE(readFile(m_parGen), before);
    open();
    QCOMPARE(m_w->E_EtherNetIP_IP[3]->text(), S("7"));
    QCOMPARE(m_w->CB_LoRa_Activation_Method->currentIndex(), 0);
    QCOMPARE(m_w->CP_LoRa->height(), 346);
}

void TestParamsWindow::malformedFileDoesNotOpen()
{
    const QByteArray bad("<Par_Gen>\n<EtherNetIP_IP1>1</EtherNetIP_IP1>\n<EtherNetIP_IP2>2</Par_Gen>");
    QVERIFY(writeFile(m_parGen, bad));
    QCOMPARE(m_w->exec(), int(QDialog::Rejected));
    QVERIFY(!m_w->isVisible());
    QCOMPARE(MsgBox::shown().size(), 1);
    const QString msg = MsgBox::shown()[0].text;
    QVERIFY2(msg.contains(S("ParGen.xml")) && msg.contains(S("line 3")), qPrintable(msg));
    QCOMPARE(readFile(m_parGen), bad);
}

void TestParamsWindow::failedWriteKeepsWindowOpen()
{
    const QByteArray old("<Par_Gen><EtherNetIP_IP4>9</EtherNetIP_IP4></Par_Gen>");
    QVERIFY(writeFile(m_parGen, old));
    open();
    {
        paramtest::LockedFolder lock(m_dir->path());
        if (!lock.ok())
            QSKIP("cannot make a folder refuse writes here");
        QTest::mouseClick(m_w->Btn_OK, Qt::LeftButton);
    }
    QCOMPARE(MsgBox::shown().size(), 1);
    QCOMPARE(MsgBox::shown()[0].kind, MsgBox::Kind::Error);
    QVERIFY2(MsgBox::shown()[0].text.contains(QDir::toNativeSeparators(m_parGen)),
             qPrintable(MsgBox::shown()[0].text));
    QVERIFY(m_w->isVisible());
    QCOMPARE(readFile(m_parGen), old);
}

void TestParamsWindow::wheelScrollsOnlyOverSections()
{
    open();
    TFParGen& w = *m_w;
    w.resize(460, 300);
    QTRY_COMPARE(w.CPG->height(), 300 - 69 - 40);
    QScrollBar* sb = w.CPG->verticalScrollBar();
    QVERIFY(sb->maximum() > 0);
    const int rateIndex = w.CB_LoRa_DataRate->currentIndex();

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

    QVERIFY(w.FormMouseWheel(w.CPG->viewport()->mapToGlobal(QPoint(5, 5)), 120));
    QVERIFY(sb->value() < scrolled);
}

void TestParamsWindow::generatedKeysHaveFullLength()
{
    open();
    const QRegularExpression hexOnly(QStringLiteral("^[0-9A-F]+$"));
    const std::pair<HexField*, int> fields[] = {{m_w->E_LoRa_Device_Address, 8},
                                                 {m_w->E_LoRa_JoinEUI, 16},
                                                 {m_w->E_LoRa_Network_Session_Key, 32},
                                                 {m_w->E_LoRa_Application_Session_Key, 32},
                                                 {m_w->E_LoRa_Application_Key, 32}};
    QCOMPARE(m_w->hexEdits().size(), 5);
    for (const auto& [e, len] : fields) {
        QVERIFY(m_w->hexEdits().contains(e));
        e->setText(S("12"));
        QCOMPARE(e->digits(), len);
        const std::unique_ptr<QMenu> menu(e->createHelperMenu());
        QAction* gen = menuAction(menu.get(), "Act_Generate_Random");
        QVERIFY(gen);
        QCOMPARE(gen->text(), Txt(980));
        gen->trigger();
        const QString first = e->text();
        QCOMPARE(first.size(), len);
        QVERIFY2(hexOnly.match(first).hasMatch(), qPrintable(first));
        QVERIFY(!e->isShort());
        gen->trigger();
        QVERIFY2(e->text() != first, qPrintable(first)); // fresh digits each time
    }
    // The generated values are saved like typed ones.
    const QString key = m_w->E_LoRa_Application_Key->text();
    m_w->Btn_OKClick();
    QVERIFY(MsgBox::shown().isEmpty());
    QVERIFY(readFile(m_parGen).contains(key.toLatin1()));
}

void TestParamsWindow::shortFieldIsMarkedNotRefused()
{
    writeFile(m_parGen, "<Par_Gen><LoRa_JoinEUI>ABC</LoRa_JoinEUI>"
                                   "<LoRa_Device_Address>0123ABCD</LoRa_Device_Address></Par_Gen>");
    open();
    HexField* eui = m_w->E_LoRa_JoinEUI;
    HexField* addr = m_w->E_LoRa_Device_Address;
    // Loaded short: marked, with the count in the tool tip under the hint.
    QVERIFY(eui->isShort());
    QVERIFY(!eui->styleSheet().isEmpty());
    QCOMPARE(eui->toolTip(), Txt(416) + S("\n") + S("3 of 16 hex digits entered"));
    QVERIFY(!addr->isShort());
    QVERIFY(addr->styleSheet().isEmpty());
    QCOMPARE(addr->toolTip(), Txt(414));

    // Typing follows the count; blanks are not digits.
    typeInto(eui, S("12 4"));
    QCOMPARE(eui->toolTip(), Txt(416) + S("\n") + S("3 of 16 hex digits entered"));
    typeInto(eui, S("0123456789abcdef"));
    QVERIFY(!eui->isShort());
    QVERIFY(eui->styleSheet().isEmpty());
    QCOMPARE(eui->toolTip(), Txt(416));
    eui->setFocus();
    QTest::keyClick(eui, Qt::Key_Backspace);
    QVERIFY(eui->isShort());
    QVERIFY(eui->toolTip().endsWith(S("15 of 16 hex digits entered")));

    // A language switch keeps the count line under the new hint.
    m_w->Set_Lang();
    QVERIFY(eui->toolTip().endsWith(S("15 of 16 hex digits entered")));

    // Nothing is refused: OK saves the short value as typed.
    m_w->Btn_OKClick();
    QVERIFY(MsgBox::shown().isEmpty());
    QVERIFY(readFile(m_parGen).contains("<LoRa_JoinEUI>0123456789ABCDE</LoRa_JoinEUI>"));
}

QTEST_MAIN(TestParamsWindow)
#include "test_params_window.moc"
