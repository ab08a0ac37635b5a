#include "widgets/HexField.h"

#include "base/RandomHex.h"
#include "text/TextTable.h"
#include "widgets/Dialog.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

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
    connect(this, &QLineEdit::textEdited, this, &HexField::fixEdited);
    connect(this, &QLineEdit::textChanged, this, &HexField::markShortField);
}

void HexField::setDigits(int digits)
{
    m_digits = digits;
    markShortField();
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
    setToolTip(look::plainTip(tip));
    if (m_marked != isShort) {
        m_marked = isShort;
        setStyleSheet(isShort ? QStringLiteral("QLineEdit { border: 2px solid rgb(230, 120, 0); }") : QString());
    }
}

void HexField::keyPressEvent(QKeyEvent* e)
{
    if (hexKeyRefused(this, e, m_digits))
        return; // dropped: the event stays accepted and goes no further
    QLineEdit::keyPressEvent(e);
}

QMenu* HexField::createHelperMenu()
{
    QMenu* menu = createStandardContextMenu();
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
    setText(randomHexDigits(m_digits));
}

void HexField::copyHex(HexCopy mode) const
{
    QGuiApplication::clipboard()->setText(hexCopyText(text(), mode));
}

} // namespace cfr
