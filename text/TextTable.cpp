#include "text/TextTable.h"

#include "app/State.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace cfr {

TextTable& texts()
{
    static TextTable t;
    return t;
}

void TextTable::Fill_Default_Texts()
{
    m_texts.clear();
    m_texts.reserve(TextTableSize);
    for (int i = 0; i < TextTableSize; ++i)
        m_texts.append(defaultText(i));
    m_count = TextTableSize;
}

const QString& TextTable::at(int i) const
{
    static const QString empty;
    if (i < 0 || i >= m_texts.size())
        return empty;
    return m_texts[i];
}

bool TextTable::Read_Lng_File(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    applyLines(decodeLanguageBytes(f.readAll()));
    return true;
}

void TextTable::Load_Language(State& st)
{
    Fill_Default_Texts();
    const QString sep = QDir::separator();
    const QString chosen = st.Language_Dir + sep + st.Language_Name + QStringLiteral(".lng");
    if (QFileInfo(chosen).isFile()) {
        Read_Lng_File(chosen);
        return;
    }
    st.Language_Name = QString::fromLatin1(DefaultLanguage);
    const QString english = st.Language_Dir + sep + QStringLiteral("English.lng");
    if (QFileInfo(english).isFile())
        Read_Lng_File(english);
}

} // namespace cfr
