/*
 * Builds each message box from its kind, then either runs it modally or, in recording mode,
 * records what it would show and answers from a queue kept in one function-local static. makeBox
 * sets the icon, buttons, default button, plain-text format and title. show chooses between
 * recording and exec. The four public helpers only call show.
 */
#include "widgets/MsgBox.h"

#include "base/ModelConst.h"


namespace cfr {

namespace {
struct Recorder {
    bool on = false;
    QList<QMessageBox::StandardButton> answers;
    QList<MsgBox::Shown> shown;
};
Recorder& rec()
{
    // The static is created on first use and shared by every call.
    static Recorder r;
    return r;
}
} // namespace

std::unique_ptr<QMessageBox> MsgBox::makeBox(QWidget* parent, Kind kind, const QString& text)
{
    // The main window's title, whatever the executable is called.
    const QString title = QString::fromLatin1(model::TitleText).trimmed();
    QMessageBox::Icon icon = QMessageBox::Information;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton byDefault = QMessageBox::Ok;
    switch (kind) {
    case Kind::Error: icon = QMessageBox::Critical; break;
    case Kind::Warning: icon = QMessageBox::Warning; break;
    case Kind::Information: icon = QMessageBox::Information; break;
    case Kind::Question:
        icon = QMessageBox::Question;
        buttons = QMessageBox::Yes | QMessageBox::No;
        // No is the default button, so pressing Enter on a question declines.
        byDefault = QMessageBox::No;
        break;
    }
    auto box = std::make_unique<QMessageBox>(icon, title, QString(), buttons, parent);
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    box->setDefaultButton(byDefault);
    return box;
}

QMessageBox::StandardButton MsgBox::show(QWidget* parent, Kind kind, const QString& text)
{
    const std::unique_ptr<QMessageBox> box = makeBox(parent, kind, text);
    if (rec().on) {
        // The box is built and laid out as it would be shown, so the record tells what a user
        // would have seen.
        box->adjustSize();
        rec().shown.append({kind, box->text(), box->textFormat(), box->windowTitle()});
        // Queued answers are used in the order they were set, one per box, whatever its kind. For
        // example, after setNextAnswer(No) twice, the next two boxes both return No.
        if (!rec().answers.isEmpty())
            return rec().answers.takeFirst();
        // With an empty queue, a question answers Yes and every other kind answers Ok.
        return kind == Kind::Question ? QMessageBox::Yes : QMessageBox::Ok;
    }
    box->exec();
    const QMessageBox::StandardButton answer = box->standardButton(box->clickedButton());
    // When no standard button is reported as clicked, a question counts as No and any other kind
    // counts as Ok.
    if (answer == QMessageBox::NoButton)
        return kind == Kind::Question ? QMessageBox::No : QMessageBox::Ok;
    return answer;
}

void MsgBox::error(QWidget* parent, const QString& text) { show(parent, Kind::Error, text); }
void MsgBox::warning(QWidget* parent, const QString& text) { show(parent, Kind::Warning, text); }
void MsgBox::information(QWidget* parent, const QString& text) { show(parent, Kind::Information, text); }
bool MsgBox::question(QWidget* parent, const QString& text)
{
    return show(parent, Kind::Question, text) == QMessageBox::Yes;
}

void MsgBox::setRecording(bool on)
{
    rec().on = on;
    // Switching either way empties both the answer queue and the record.
    rec().answers.clear();
    rec().shown.clear();
}
bool MsgBox::recording() { return rec().on; }
void MsgBox::setNextAnswer(QMessageBox::StandardButton answer) { rec().answers.append(answer); }
const QList<MsgBox::Shown>& MsgBox::shown() { return rec().shown; }
void MsgBox::clearShown() { rec().shown.clear(); }

} // namespace cfr
