/*
 * Turns a Workspace into folders on disk, and reads and writes the XML settings file inside it.
 * startUp runs the steps in order: setupFolders makes the folders and copies the shipped language
 * files, then readSettings fills SettingsValues from the file. The remembered configuration is
 * opened only when its folder exists. settingsBytes and Save_Setting are the write side and use
 * the same element paths that readSettings reads. settingsLanguage and settingsWarning only read.
 */
#include "app/Settings.h"

#include "base/Projects.h"
#include "base/ReadFile.h"
#include "base/SafeSave.h"
#include "base/Xml.h"
#include "text/Messages.h"
#include "text/TextTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace cfr {

Workspace setupFolders(const QString& programDir)
{
    return setupFolders(Workspace::atStart(programDir));
}

Workspace setupFolders(const Workspace& ws)
{
    if (ws.layout == Layout::Installed) {
        // A fresh account may have neither ~/.config nor ~/.local/share yet.
        for (const QString& d : {ws.settingsDir, ws.dataDir})
            QDir().mkpath(d);
    }
    for (const QString& d : {ws.Master_Dir, ws.Projects_Dir, ws.Language_Dir}) {
        if (!QFileInfo(d).isDir())
            QDir().mkdir(d);
    }
    // This runs after the folders are made, because copyShippedLanguages returns an empty list
    // when Language_Dir is not a folder.
    copyShippedLanguages(ws);
    return ws;
}

QStringList copyShippedLanguages(const Workspace& ws)
{
    QStringList copied;
    const QString from = ws.shippedLanguageDir();
    if (from.isEmpty() || !QFileInfo(ws.Language_Dir).isDir())
        return copied;
    const QDir shipped(from);
    // Only readable files are listed, sorted by name, so the returned names come out in that
    // order.
    for (const QString& name : shipped.entryList(QDir::Files | QDir::Readable, QDir::Name)) {
        const QString target = ws.Language_Dir + QDir::separator() + name;
        const QFileInfo there(target);
        // exists() is false for a dangling link, hence the separate isSymLink test.
        if (there.exists() || there.isSymLink())
            continue; // the user's own file, whatever it holds
        // Read as every file is read (a regular file of bounded size) and written whole; the
        // copy is the user's own file, writable whatever the shipped file's mode.
        const FileRead in = readFile(shipped.filePath(name));
        // A file that cannot be read or saved is skipped without a message and is left out of the
        // result. Its target is still missing, so the next start tries it again.
        if (in.ok() && saveFileAtomically(target, in.bytes, ws.Language_Dir))
            copied << name;
    }
    return copied;
}

QString settingsPath(const Workspace& ws)
{
    return ws.settingsDir + QDir::separator() + QString::fromLatin1(SettingsFileName);
}

SettingsReadResult readSettings(const Workspace& ws, SettingsValues* values)
{
    SettingsReadResult res;
    *values = SettingsValues();
    // values is reset before anything is read, so every early return leaves the defaults rather
    // than what the caller passed in.
    PreferenceValues& p = values->prefs;

    const QString path = settingsPath(ws);
    pugi::xml_document doc;
    const xml::LoadResult lr = xml::loadFile(path, doc);
    // A missing file is no error: found stays false, error stays empty, and settingsWarning shows
    // nothing.
    if (lr.status == xml::LoadStatus::Missing)
        return res;
    res.found = true;
    if (!lr.ok()) {
        res.malformed = true;
        res.error = lr.error;
        // Only a file that failed to parse is moved aside. Other failed loads leave the file where
        // it is, with malformed and error still set.
        if (lr.status == xml::LoadStatus::Malformed) {
            // Keep the user's broken file; the next save writes a fresh one in its place.
            const QString broken = path + QStringLiteral(".broken");
            // QFile::rename does not overwrite, so an older .broken copy is removed first. If the
            // rename still fails, keptAs stays empty and the warning names only the reason.
            QFile::remove(broken);
            if (QFile::rename(path, broken))
                res.keptAs = QDir::toNativeSeparators(broken);
        }
        return res;
    }

    const pugi::xml_node r = xml::root(doc);
    values->projectName = xml::pathText(r, {"lastproj", "projectname"});
    p.Last_IP_Address = xml::pathText(r, {"lastipadd", "ipaddress"}, QString::fromLatin1(DefaultIpAddress));
    p.Language_Name = xml::pathText(r, {"lastlang", "language"}, QString::fromLatin1(DefaultLanguage));
    const pugi::xml_node net = r ? r.child("lastinternet") : pugi::xml_node();
    // flag compares with "1" exactly. A missing lastinternet element, a missing child, or texts
    // such as "true" or "0" all read as false.
    auto flag = [&](const char* name) { return xml::childText(net, name) == QStringLiteral("1"); };
    p.internet = flag("enable_internet");
    p.checkUpdate = flag("enable_update");
    p.jumpField = flag("enable_jump_field_tables");
    p.autoSize = flag("Double_Click_Auto_Size");
    return res;
}

QByteArray settingsBytes(const SettingsValues& values)
{
    const PreferenceValues& p = values.prefs;
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Conf_Settings");
    xml::addText(root.append_child("lastproj"), "projectname", values.projectName);
    xml::addText(root.append_child("lastipadd"), "ipaddress", p.Last_IP_Address);
    xml::addText(root.append_child("lastlang"), "language", p.Language_Name);
    pugi::xml_node net = root.append_child("lastinternet");
    // Booleans are written as 1 and 0, the exact texts that flag in readSettings accepts, so a
    // save followed by a read keeps every preference.
    auto bit = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    xml::addText(net, "enable_internet", bit(p.internet));
    xml::addText(net, "enable_update", bit(p.checkUpdate));
    xml::addText(net, "enable_jump_field_tables", bit(p.jumpField));
    xml::addText(net, "Double_Click_Auto_Size", bit(p.autoSize));
    return xml::toBytes(doc);
}

bool Save_Setting(const Workspace& ws, const SettingsValues& values, QString* error)
{
    FileError why;
    if (saveFileAtomically(settingsPath(ws), settingsBytes(values), ws.settingsDir, &why))
        return true;
    // error may be null; the reason is then dropped and only the false result tells of the
    // failure.
    if (error)
        *error = fileErrorText(why);
    return false;
}

QString settingsWarning(const SettingsReadResult& read)
{
    // An empty error covers both a good file and a missing one, so neither gives a warning.
    if (!read.error)
        return QString();
    const QString why = fileErrorText(read.error);
    // The main window's entry: the file was kept aside under another name.
    return read.keptAs.isEmpty() ? why : Txt(76).arg(why, read.keptAs);
}

QString settingsLanguage(const Workspace& ws)
{
    pugi::xml_document doc;
    // Any load that is not ok, missing or malformed, gives the default language.
    if (!xml::loadFile(settingsPath(ws), doc).ok())
        return QString::fromLatin1(DefaultLanguage);
    return xml::pathText(xml::root(doc), {"lastlang", "language"}, QString::fromLatin1(DefaultLanguage));
}

StartUp startUp(const QString& programDir)
{
    return startUp(Workspace::atStart(programDir));
}

StartUp startUp(const Workspace& ws)
{
    StartUp s;
    // The folders are set up first, and the settings are then read from the workspace that
    // setupFolders returns.
    s.workspace = setupFolders(ws);
    SettingsValues values;
    s.read = readSettings(s.workspace, &values);
    s.prefs = values.prefs;
    // The name is kept even when its folder is gone (it is saved again at close), but then no
    // configuration is open.
    const QString& name = values.projectName;
    // A name that fails isPlainFolderName is never looked up on disk. Like a name whose folder is
    // gone, it gives Project::at an empty folder.
    const bool exists = isPlainFolderName(name) && QFileInfo(s.workspace.projectFolder(name)).isDir();
    s.project = Project::at(name, exists ? s.workspace.projectFolder(name) : QString());
    return s;
}

} // namespace cfr
