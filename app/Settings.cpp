#include "app/Settings.h"

#include "base/Projects.h"
#include "base/SafeSave.h"
#include "base/Xml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace cfr {

void setupFolders(State& st, const QString& programDir)
{
    QString dir = QDir::cleanPath(programDir);
    st.Program_Dir = QDir::toNativeSeparators(dir);
    const QString sep = QDir::separator();
    st.Master_Dir = st.Program_Dir + sep + QStringLiteral("MASTER");
    st.Projects_Dir = st.Program_Dir + sep + QStringLiteral("PROJECTS");
    st.Language_Dir = st.Program_Dir + sep + QStringLiteral("LANGUAGE");
    for (const QString& d : {st.Master_Dir, st.Projects_Dir, st.Language_Dir}) {
        if (!QFileInfo(d).isDir())
            QDir().mkdir(d);
    }
}

static QString settingsPath(const State& st)
{
    return st.Program_Dir + QDir::separator() + QString::fromLatin1(SettingsFileName);
}

SettingsReadResult readSettings(State& st)
{
    SettingsReadResult res;
    st.Project_Name.clear();
    st.Project_Dir.clear();
    st.Last_IP_Address = QString::fromLatin1(DefaultIpAddress);
    st.Language_Name = QString::fromLatin1(DefaultLanguage);
    st.Internet = st.Check_Update = st.Jump_Field = st.Auto_Size = false;

    const QString path = settingsPath(st);
    pugi::xml_document doc;
    const xml::LoadResult lr = xml::loadFile(path, doc);
    if (lr.status == xml::LoadStatus::Missing)
        return res;
    res.found = true;
    if (!lr.ok()) {
        res.malformed = true;
        res.warning = lr.message;
        if (lr.status == xml::LoadStatus::Malformed) {
            // Keep the user's broken file; the next save writes a fresh one in its place.
            const QString broken = path + QStringLiteral(".broken");
            QFile::remove(broken);
            if (QFile::rename(path, broken))
                res.warning += QStringLiteral(". It was kept as %1.").arg(QDir::toNativeSeparators(broken));
        }
        return res;
    }

    const pugi::xml_node r = xml::root(doc);
    st.Project_Name = xml::pathText(r, {"lastproj", "projectname"});
    st.Last_IP_Address = xml::pathText(r, {"lastipadd", "ipaddress"}, QString::fromLatin1(DefaultIpAddress));
    st.Language_Name = xml::pathText(r, {"lastlang", "language"}, QString::fromLatin1(DefaultLanguage));
    const pugi::xml_node net = r ? r.child("lastinternet") : pugi::xml_node();
    auto flag = [&](const char* name) { return xml::childText(net, name) == QStringLiteral("1"); };
    st.Internet = flag("enable_internet");
    st.Check_Update = flag("enable_update");
    st.Jump_Field = flag("enable_jump_field_tables");
    st.Auto_Size = flag("Double_Click_Auto_Size");
    return res;
}

QByteArray settingsBytes(const State& st)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Conf_Settings");
    xml::addText(root.append_child("lastproj"), "projectname", st.Project_Name);
    xml::addText(root.append_child("lastipadd"), "ipaddress", st.Last_IP_Address);
    xml::addText(root.append_child("lastlang"), "language", st.Language_Name);
    pugi::xml_node net = root.append_child("lastinternet");
    auto bit = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    xml::addText(net, "enable_internet", bit(st.Internet));
    xml::addText(net, "enable_update", bit(st.Check_Update));
    xml::addText(net, "enable_jump_field_tables", bit(st.Jump_Field));
    xml::addText(net, "Double_Click_Auto_Size", bit(st.Auto_Size));
    return xml::toBytes(doc);
}

bool Save_Setting(const State& st, QString* error)
{
    return saveFileAtomically(settingsPath(st), settingsBytes(st), error);
}

SettingsReadResult startUp(State& st, const QString& programDir)
{
    setupFolders(st, programDir);
    st.Project_Name.clear();
    st.Read_Back = true;
    const SettingsReadResult res = readSettings(st);
    if (isPlainFolderName(st.Project_Name) && QFileInfo(st.projectFolder(st.Project_Name)).isDir())
        st.Project_Dir = st.projectFolder(st.Project_Name);
    else
        st.Project_Dir.clear();
    st.Set_Files();
    return res;
}

} // namespace cfr
