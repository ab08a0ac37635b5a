#include "widgets/MsgBox.h"

#include "base/ModelConst.h"

#include <QApplication>

namespace cfr {

namespace {
struct Recorder {
    bool on = false;
    QList<QMessageBox::StandardButton> answers;
    QList<MsgBox::Shown> shown;
};
Recorder& rec()
{
    static Recorder r;
    return r;
}
} // namespace

QMessageBox::StandardButton MsgBox::show(QWidget* parent, Kind kind, const QString& text)
{
    if (rec().on) {
        rec().shown.append({kind, text});
        if (!rec().answers.isEmpty())
            return rec().answers.takeFirst();
        return kind == Kind::Question ? QMessageBox::Yes : QMessageBox::Ok;
    }
    const QString title = QApplication::applicationDisplayName().isEmpty()
                              ? QString::fromLatin1(model::SoftwareCode)
                              : QApplication::applicationDisplayName();
    switch (kind) {
    case Kind::Error: return QMessageBox::critical(parent, title, text, QMessageBox::Ok);
    case Kind::Warning: return QMessageBox::warning(parent, title, text, QMessageBox::Ok);
    case Kind::Information: return QMessageBox::information(parent, title, text, QMessageBox::Ok);
    case Kind::Question:
        return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    }
    return QMessageBox::Ok;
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
    rec().answers.clear();
    rec().shown.clear();
}
bool MsgBox::recording() { return rec().on; }
void MsgBox::setNextAnswer(QMessageBox::StandardButton answer) { rec().answers.append(answer); }
const QList<MsgBox::Shown>& MsgBox::shown() { return rec().shown; }
void MsgBox::clearShown() { rec().shown.clear(); }

} // namespace cfr
