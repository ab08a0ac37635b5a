#pragma once
// The look that every dialog of the configurator shares: a header panel with the software
// code (L_SW_Code) and a one-line description (L_SW_Desc), and a bottom panel with Btn_OK and
// Btn_Cancel. Positions are device-independent pixels of the client area.
#include <QDialog>
#include <QPixmap>

#include <memory>

class QLabel;
class QPushButton;
class QFrame;

namespace cfr {

// Colours and fonts of the configurator's windows.
namespace look {
// Verdana where installed, else Tahoma, else the platform's sans-serif; 8 point.
void applyApplicationFont();
QColor background();       // RGB 248, 247, 237
QColor grey();             // captions drawn grey
QColor warning();          // RGB 204, 0, 0: what the user must act on
QFont codeFont();          // the large software-code caption (32 px high text)
QFont boldFont();
// The application font's family list headed by family, at px pixels (the pixel sizes the layouts are made for).
QFont pixelFont(const char* family, int px, bool bold = false);
// A label placed at x, y that always fits its text (it grows when the text changes). It shows
// its text as plain text: labels carry names, paths and language texts, never markup.
QLabel* label(QWidget* parent, const char* objectName, int x, int y);
// A tool tip that shows text exactly as written. Qt shows a tool tip as rich text when it
// looks like markup (Qt::mightBeRichText); such a text comes back escaped, on its own lines.
QString plainTip(const QString& text);
// Resize a label to its text after a change of text.
void fit(QLabel* l);
// The configurator's own pictures, drawn in code: the main window's icon buttons and the
// about window's product picture. (The style's standard icons go through the desktop's icon
// theme lookup, which alone cost a quarter of the start-up.)
enum class Picture { Information, Options, Close, Product };
QPixmap picture(Picture which, int size);
} // namespace look

class Dialog : public QDialog {
    Q_OBJECT
public:
    explicit Dialog(QWidget* parent = nullptr);

    // Assigns every caption and hint of the window from its block of the text table.
    virtual void Set_Lang() {}

    // Every window is created at start, but a window's controls are built when it is first
    // needed: most runs open few of the windows, and building them all took a third of the
    // start-up. Showing the window builds them (buildControls()). A window whose controls
    // come from a Designer form builds them in its ui() accessor on its first call; the
    // others build them in build(), reached through ensureBuilt(). Before that, Set_Lang has
    // nothing to do (the build assigns the texts of the language then in force).
    void ensureBuilt();
    bool isBuilt() const { return m_built; }
    void setVisible(bool visible) override;

    // Keeps the window inside its screen's available area, title bar and frame included: a
    // window that may grow or shrink is made as large as fits, and the window is moved inside
    // the area. Runs each time the window opens. Before the window system has framed the
    // window, titleBarRoom() is kept above it for the title bar.
    void fitToScreen();
    int titleBarRoom() const;

    QFrame* P_Header = nullptr;
    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;
    QFrame* P_Bottom = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

protected:
    // Fixed client size (no resizing) or a starting size for a resizable dialog.
    void setClientSize(int w, int h, bool fixed = true);
    // Header panel across the top, 69 high, with L_SW_Code and L_SW_Desc.
    void makeHeader();
    // Bottom panel, 40 high, with Btn_OK and Btn_Cancel at the given places (110 by 28).
    void makeBottom(int okX, int cancelX);
    // The same panels laid out in a Designer form: they become this dialog's header and
    // bottom, and the header takes the shared look and the software code.
    void useHeader(QFrame* header, QLabel* code, QLabel* desc);
    void useBottom(QFrame* bottom, QPushButton* ok, QPushButton* cancel);
    // A dialog's form on first need: creates it, lays it out on this dialog, centres the dialog
    // and takes the form's header and bottom panels as the frame. True when it was built now
    // (the caller then connects its controls), false when it existed already.
    template <class Form>
    bool buildFramedForm(std::unique_ptr<Form>& form)
    {
        if (form)
            return false;
        form = std::make_unique<Form>();
        form->setupUi(this);
        centre();
        useHeader(form->P_Header, form->L_SW_Code, form->L_SW_Desc);
        useBottom(form->P_Bottom, form->Btn_OK, form->Btn_Cancel);
        return true;
    }
    // Keeps the header and bottom panels spanning the window's width.
    void resizeEvent(QResizeEvent* e) override;
    // Opened (not restored after being minimised): fits the window to the screen.
    void showEvent(QShowEvent* e) override;
    // Centres the window on its screen.
    void centre();
    // Builds the controls and assigns their texts; runs once, from ensureBuilt().
    virtual void build() {}
    // Builds the controls when they do not exist yet; runs each time the window is shown.
    // A window with a Designer form overrides it with a call of its ui() accessor.
    virtual void buildControls() { ensureBuilt(); }

private:
    bool m_built = false;
};

} // namespace cfr
