#pragma once
// Every message box of the configurator goes through here. A test can put the box in
// recording mode and queue answers in advance, so modal flows run without a timer racing the
// dialog; each shown message is recorded with its kind, its text and its text format.
// Every box shows its text as plain text: messages carry names, paths and file contents, which
// must never be taken for markup. Its title is the main window's title.
#include <QMessageBox>
#include <QString>
#include <QList>

#include <memory>

class QWidget;

namespace cfr {

class MsgBox {
public:
    enum class Kind { Error, Warning, Information, Question };
    struct Shown {
        Kind kind;
        QString text;
        Qt::TextFormat format = Qt::PlainText; // as the box was built
        QString title;
    };

    // Error icon, one OK button.
    static void error(QWidget* parent, const QString& text);
    // Warning icon, one OK button.
    static void warning(QWidget* parent, const QString& text);
    // Information icon, one OK button.
    static void information(QWidget* parent, const QString& text);
    // Question icon, Yes and No; true for Yes.
    static bool question(QWidget* parent, const QString& text);

    // Tests: stop showing boxes; record them instead and answer from the queue
    // (Yes when the queue is empty).
    static void setRecording(bool on);
    static bool recording();
    static void setNextAnswer(QMessageBox::StandardButton answer);
    static const QList<Shown>& shown();
    static void clearShown();

private:
    static QMessageBox::StandardButton show(QWidget* parent, Kind kind, const QString& text);
    // The box as it is shown: icon and buttons of its kind, the text as plain text.
    static std::unique_ptr<QMessageBox> makeBox(QWidget* parent, Kind kind, const QString& text);
};

} // namespace cfr
