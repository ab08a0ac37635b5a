#include "widgets/HexField.h"

#include "base/RandomHex.h"
#include "text/TextTable.h"
#include "widgets/Dialog.h"
#include "widgets/MsgBox.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStyle>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QToolTip>

#include <algorithm>
#include <memory>

namespace cfr {

namespace {

// Texts of the helpers.
constexpr int TxtGenerateRandom = 980;
constexpr int TxtCopyMsb = 981;
constexpr int TxtCopyLsb = 982;
constexpr int TxtCopyCArray = 983;
constexpr int TxtDigitsOf = 984; // "%1 of %2 hex digits entered"
constexpr int TxtReplaceQuestion = 993;
constexpr int TxtPasteRefused = 997; // "Not pasted: "%1" holds characters that are not hex digits"
// A refused paste is quoted in the tool tip up to this many characters.
constexpr int QuotedPasteChars = 40;
// The smallest size the font of a long field shrinks to.
constexpr int MinFontPixels = 8;

bool isHexChar(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

int hexDigitCount(const QString& text)
{
    return int(std::count_if(text.cbegin(), text.cend(), isHexChar));
}

} // namespace

QString hexCopyText(const QString& hex, HexCopy mode)
{
    if (mode == HexCopy::Msb)
        return hex;
    const QString even = hex.size() % 2 ? QStringLiteral("0") + hex : hex;
    QStringList bytes;
    for (qsizetype i = 0; i < even.size(); i += 2)
        bytes << even.mid(i, 2);
    if (mode == HexCopy::Lsb) {
        std::reverse(bytes.begin(), bytes.end());
        return bytes.join(QString());
    }
    // C array: the bytes in the order shown (most significant first), e.g. { 0x01, 0x02 }.
    if (bytes.isEmpty())
        return QStringLiteral("{ }");
    for (QString& b : bytes)
        b.prepend(QStringLiteral("0x"));
    return QStringLiteral("{ ") + bytes.join(QStringLiteral(", ")) + QStringLiteral(" }");
}

std::optional<QString> pastedHex(const QString& text)
{
    QString t = text.trimmed();
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        t.remove(0, 2);
    QString out;
    out.reserve(t.size());
    for (const QChar c : t) {
        if (c.isSpace() || c == u':' || c == u'-')
            continue;
        if (!isHexChar(c))
            return std::nullopt;
        out += c;
    }
    return out;
}

bool hexKeyRefused(const QLineEdit* box, const QKeyEvent* key, int maxDigits)
{
    const QString t = key->text();
    // Shortcuts (paste, copy, select all) are control characters, which always pass.
    if (t.isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    for (QChar c : t)
        if (c.unicode() > 32 && !isHexChar(c))
            return true;
    // A full field takes no further characters unless some are selected to be replaced.
    const bool inserts = t.size() > 1 || t[0].unicode() >= 32;
    return maxDigits > 0 && inserts && !box->isReadOnly() && !box->hasSelectedText()
           && box->text().size() >= maxDigits;
}

HexField::HexField(QWidget* parent) : QLineEdit(parent)
{
    fitFont();
    connect(this, &QLineEdit::textEdited, this, &HexField::fixEdited);
    connect(this, &QLineEdit::textChanged, this, [this] {
        m_refusedPaste.clear();
        markShortField();
    });
}

void HexField::setDigits(int digits)
{
    m_digits = digits;
    fitFont();
    markShortField();
}

void HexField::fitFont()
{
    // The window's font size in a fixed-width family; smaller where the field's whole length
    // would not fit its width otherwise.
    QFont fixed;
    fixed.setFamilies({QStringLiteral("DejaVu Sans Mono"), QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    setFont(fixed);
    if (m_digits <= 0)
        return;
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int room = width() - 2 * frame - 4 - textMargins().left() - textMargins().right();
    QFont f = font();
    const QString longest(m_digits, QLatin1Char('0'));
    for (int px = QFontInfo(f).pixelSize(); px > MinFontPixels && QFontMetrics(f).horizontalAdvance(longest) > room; --px)
        f.setPixelSize(px - 1);
    if (f != font())
        setFont(f);
}

void HexField::resizeEvent(QResizeEvent* e)
{
    QLineEdit::resizeEvent(e);
    fitFont();
}

void HexField::setHint(const QString& hint)
{
    m_hint = hint;
    markShortField();
}

bool HexField::isShort() const
{
    return hexDigitCount(text()) < m_digits;
}

void HexField::fixEdited()
{
    // Typed or pasted text: upper case, cut to the field's number of digits (if it has one).
    const QString upper = text().toUpper();
    const QString fixed = m_digits > 0 ? upper.left(m_digits) : upper;
    if (fixed != text()) {
        const int pos = std::min<int>(cursorPosition(), int(fixed.size()));
        setText(fixed);
        setCursorPosition(pos);
    }
}

void HexField::markShortField()
{
    const int have = hexDigitCount(text());
    const bool isShort = have < m_digits;
    QString tip = m_hint;
    if (isShort)
        tip += QLatin1Char('\n') + Txt(TxtDigitsOf).arg(QString::number(have), QString::number(m_digits));
    if (!m_refusedPaste.isEmpty()) {
        const QString quoted = m_refusedPaste.size() > QuotedPasteChars ? m_refusedPaste.left(QuotedPasteChars) + QStringLiteral("...") : m_refusedPaste;
        tip += QLatin1Char('\n') + Txt(TxtPasteRefused).arg(quoted);
    }
    setToolTip(look::plainTip(tip));
    const bool mark = isShort || !m_refusedPaste.isEmpty();
    if (m_marked != mark) {
        m_marked = mark;
        setStyleSheet(mark ? QStringLiteral("QLineEdit { border: 2px solid rgb(230, 120, 0); }") : QString());
    }
}

bool HexField::pasteHex(const QString& text)
{
    if (isReadOnly())
        return false;
    const std::optional<QString> hex = pastedHex(text);
    if (!hex) {
        m_refusedPaste = QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed();
        markShortField();
        if (isVisible())
            QToolTip::showText(mapToGlobal(QPoint(0, height())), toolTip(), this);
        return false;
    }
    // Cut to the room left, and inserted as one edit, so that Ctrl+Z takes the whole paste back.
    QString digits = hex->toUpper();
    if (m_digits > 0)
        digits.truncate(std::max<qsizetype>(0, m_digits - (QLineEdit::text().size() - selectedText().size())));
    insert(digits);
    return true;
}

void HexField::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Paste)) {
        // Shift+Ctrl+Insert pastes the selection where the system has one, as the edit does.
        const bool selection = QGuiApplication::clipboard()->supportsSelection() && e->key() == Qt::Key_Insert
                               && e->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
        pasteHex(QGuiApplication::clipboard()->text(selection ? QClipboard::Selection : QClipboard::Clipboard));
        return;
    }
    if (hexKeyRefused(this, e, m_digits))
        return; // dropped: the event stays accepted and goes no further
    QLineEdit::keyPressEvent(e);
}

void HexField::mouseReleaseEvent(QMouseEvent* e)
{
    // The middle button pastes the selection where the system has one.
    if (e->button() == Qt::MiddleButton && !isReadOnly() && QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        pasteHex(QGuiApplication::clipboard()->text(QClipboard::Selection));
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}

void HexField::dropEvent(QDropEvent* e)
{
    // Text moved within the field stays the edit's business; text from elsewhere is a paste.
    if (e->source() == this || isReadOnly() || !e->mimeData()->hasText()) {
        QLineEdit::dropEvent(e);
        return;
    }
    deselect();
    setCursorPosition(cursorPositionAt(e->position().toPoint()));
    pasteHex(e->mimeData()->text());
    e->acceptProposedAction();
    setFocus(Qt::MouseFocusReason);
}

QMenu* HexField::createHelperMenu()
{
    QMenu* menu = createStandardContextMenu();
    // The edit's own Paste goes through the hex paste.
    for (QAction* a : menu->actions()) {
        if (a->text().startsWith(QLineEdit::tr("&Paste"))) {
            a->setObjectName(QStringLiteral("Act_Paste"));
            a->disconnect(this);
            connect(a, &QAction::triggered, this,
                    [this] { pasteHex(QGuiApplication::clipboard()->text(QClipboard::Clipboard)); });
        }
    }
    menu->addSeparator();
    QAction* gen = menu->addAction(Txt(TxtGenerateRandom));
    gen->setObjectName(QStringLiteral("Act_Generate_Random"));
    gen->setEnabled(!isReadOnly() && isEnabled());
    connect(gen, &QAction::triggered, this, &HexField::generateRandom);
    const struct {
        int entry;
        const char* name;
        HexCopy mode;
    } copies[] = {{TxtCopyMsb, "Act_Copy_MSB", HexCopy::Msb},
                  {TxtCopyLsb, "Act_Copy_LSB", HexCopy::Lsb},
                  {TxtCopyCArray, "Act_Copy_C_Array", HexCopy::CArray}};
    for (const auto& c : copies) {
        QAction* a = menu->addAction(Txt(c.entry));
        a->setObjectName(QString::fromLatin1(c.name));
        a->setEnabled(!text().isEmpty());
        connect(a, &QAction::triggered, this, [this, mode = c.mode] { copyHex(mode); });
    }
    return menu;
}

void HexField::contextMenuEvent(QContextMenuEvent* e)
{
    const std::unique_ptr<QMenu> menu(createHelperMenu());
    menu->exec(e->globalPos());
}

void HexField::generateRandom()
{
    if (m_digits <= 0 || isReadOnly())
        return;
    if (!text().isEmpty() && !MsgBox::question(this, Txt(TxtReplaceQuestion)))
        return;
    // Replaced as one edit of the field (not setText, which forgets the undo history).
    selectAll();
    insert(randomHexDigits(m_digits));
}

void HexField::copyHex(HexCopy mode) const
{
    QGuiApplication::clipboard()->setText(hexCopyText(text(), mode));
}

} // namespace cfr
