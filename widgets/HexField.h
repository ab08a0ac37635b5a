#pragma once
// A hex field: a line edit for a key or an address of a fixed number of hex digits.
//  - Key filter: "0"-"9", "A"-"F", "a"-"f" and every character of code 32 or less (control
//    keys, the blank) pass; every other character is dropped. A full field takes no further
//    character unless some are selected to be replaced. Shortcuts (paste, copy) always pass.
//  - Typed or pasted text is turned to upper case and cut to the field's number of digits.
//  - Pasted text (keyboard, context menu, middle button, drop) loses its blanks, colons,
//    hyphens and a leading "0x"; text with any other character that is not a hex digit is
//    refused: the field stays as it was and shows its mark with a line saying why.
//  - Short-field mark: while the field holds fewer hex digits than its length, an orange frame
//    and a line under the hint in the tool tip say how many of how many. Nothing is refused.
//  - Context menu: the edit's own entries, then "Generate random" and three copy formats.
//  - A fixed-width font, so that every digit takes the same room, at the window's size or, where
//    the field's whole length would not fit its width, as much smaller as it takes.
#include <QLineEdit>

#include <optional>

class QKeyEvent;
class QMenu;

namespace cfr {

// How a hex value is copied for other tools: the digits as shown (most significant byte
// first), the bytes in reverse order, or a C initialiser of the bytes as shown. A value with an
// odd number of digits is read with a leading 0.
enum class HexCopy { Msb, Lsb, CArray };
QString hexCopyText(const QString& hex, HexCopy mode);

// A pasted text as a hex value: blanks, colons and hyphens dropped, and a leading "0x" (either
// case); nothing when what is left holds a character that is not a hex digit.
std::optional<QString> pastedHex(const QString& text);

// The hex key filter: true when key must not reach box. maxDigits > 0 refuses insertions into
// a box already holding that many characters (0: no limit).
bool hexKeyRefused(const QLineEdit* box, const QKeyEvent* key, int maxDigits = 0);

class HexField : public QLineEdit {
    Q_OBJECT
public:
    explicit HexField(QWidget* parent = nullptr);

    // Number of hex digits the field holds when complete (0: no length, no mark).
    int digits() const { return m_digits; }
    void setDigits(int digits);
    // The field's hint: its tool tip, above the short-field line.
    QString hint() const { return m_hint; }
    void setHint(const QString& hint);
    // True while the field holds fewer hex digits than digits().
    bool isShort() const;

    // The context menu: the edit's own entries, then Act_Generate_Random, Act_Copy_MSB,
    // Act_Copy_LSB and Act_Copy_C_Array. The caller owns the menu.
    QMenu* createHelperMenu();
    // Fills the field with random digits from the system's secure source, at its full length.
    // Over a value it asks first (No keeps the value); the new digits replace the value as one
    // edit, which Ctrl+Z undoes.
    void generateRandom();
    // Pastes text as a hex value at the cursor (over the selection). Returns false, leaving the
    // field as it was and marking it, when pastedHex refuses the text.
    bool pasteHex(const QString& text);
    // True from a refused paste to the next change of the text.
    bool pasteRefused() const { return !m_refusedPaste.isEmpty(); }
    // Puts the field's value on the clipboard in the given format.
    void copyHex(HexCopy mode) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void fixEdited();
    void fitFont();
    void markShortField();
    int m_digits = 0;
    QString m_hint;
    QString m_refusedPaste; // the text of the last refused paste, until the text changes
    std::optional<bool> m_marked; // the mark shown, once shown
};

} // namespace cfr
