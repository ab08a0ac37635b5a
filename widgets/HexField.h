#pragma once
// A hex field: a line edit for a key or an address of a fixed number of hex digits.
//  - Key filter: "0"-"9", "A"-"F", "a"-"f" and every character of code 32 or less (control
//    keys, the blank) pass; every other character is dropped. A full field takes no further
//    character unless some are selected to be replaced. Shortcuts (paste, copy) always pass.
//  - Typed or pasted text is turned to upper case and cut to the field's number of digits;
//    pasted text is not filtered otherwise.
//  - Short-field mark: while the field holds fewer hex digits than its length, an orange frame
//    and a line under the hint in the tool tip say how many of how many. Nothing is refused.
//  - Context menu: the edit's own entries, then "Generate random" and three copy formats.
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
    void generateRandom();
    // Puts the field's value on the clipboard in the given format.
    void copyHex(HexCopy mode) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void fixEdited();
    void markShortField();
    int m_digits = 0;
    QString m_hint;
    std::optional<bool> m_marked; // the mark shown, once shown
};

} // namespace cfr
