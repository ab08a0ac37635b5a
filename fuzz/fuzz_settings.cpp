// The settings reader: any bytes as Kalmetrix.xml in the program folder, read at start-up.
#include "app/Settings.h"
#include "base/Xml.h"
#include "fuzz/FuzzUtil.h"

#include <QDir>
#include <QFileInfo>

using namespace cfr;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString programDir = [] {
        const QString dir = fuzz::scratchDir() + QStringLiteral("/program");
        // A project that a settings file may name.
        if (!QDir().mkpath(dir + QStringLiteral("/PROJECTS/Demo")))
            fuzz::environmentFailure(QStringLiteral("cannot create %1").arg(dir));
        return dir;
    }();
    static const QString path = programDir + QStringLiteral("/") + QString::fromLatin1(SettingsFileName);
    fuzz::writeFile(path, fuzz::bytesOf(data, size));

    const StartUp su = startUp(programDir);
    const SettingsReadResult& res = su.read;
    const Project& open = su.project;
    CFR_FUZZ_CHECK(res.found);
    CFR_FUZZ_CHECK(res.malformed == !settingsWarning(res).isEmpty());
    // A project folder is only ever one folder directly inside PROJECTS, whatever the name.
    if (!open.Project_Dir.isEmpty()) {
        CFR_FUZZ_CHECK(open.Project_Dir == su.workspace.projectFolder(open.Project_Name));
        const QFileInfo folder(open.Project_Dir);
        CFR_FUZZ_CHECK(folder.isDir());
        CFR_FUZZ_CHECK(QFileInfo(folder.canonicalFilePath()).dir().canonicalPath()
                       == QDir(su.workspace.Projects_Dir).canonicalPath());
    }

    // What the program writes at close is always well-formed and reads back to the same values.
    pugi::xml_document doc;
    const SettingsValues st{su.prefs, open.Project_Name};
    const QByteArray saved = settingsBytes(st);
    CFR_FUZZ_CHECK(xml::loadBytes(saved, path, doc).ok());
    fuzz::writeFile(path, saved);
    SettingsValues again;
    const SettingsReadResult res2 = readSettings(su.workspace, &again);
    CFR_FUZZ_CHECK(res2.found && !res2.malformed);
    const PreferenceValues& a = again.prefs;
    const PreferenceValues& b = st.prefs;
    CFR_FUZZ_CHECK(a.internet == b.internet && a.checkUpdate == b.checkUpdate && a.jumpField == b.jumpField
                   && a.autoSize == b.autoSize);
    // Texts come back as saved (a CR, only reachable through a character reference, is read
    // back as a line feed like any line end).
    auto lf = [](QString s) { return s.replace(QLatin1Char('\r'), QLatin1Char('\n')); };
    CFR_FUZZ_CHECK(lf(again.projectName) == lf(st.projectName));
    CFR_FUZZ_CHECK(lf(a.Last_IP_Address) == lf(b.Last_IP_Address));
    CFR_FUZZ_CHECK(lf(a.Language_Name) == lf(b.Language_Name));

    fuzz::removeFile(path + QStringLiteral(".broken"));
    return 0;
}
