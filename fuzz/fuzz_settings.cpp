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

    State st;
    const SettingsReadResult res = startUp(st, programDir);
    CFR_FUZZ_CHECK(res.found);
    CFR_FUZZ_CHECK(res.malformed == !res.warning.isEmpty());
    // A project folder is only ever one folder directly inside PROJECTS, whatever the name.
    if (!st.Project_Dir.isEmpty()) {
        CFR_FUZZ_CHECK(st.Project_Dir == st.projectFolder(st.Project_Name));
        const QFileInfo folder(st.Project_Dir);
        CFR_FUZZ_CHECK(folder.isDir());
        CFR_FUZZ_CHECK(QFileInfo(folder.canonicalFilePath()).dir().canonicalPath() == QDir(st.Projects_Dir).canonicalPath());
    }

    // What the program writes at close is always well-formed and reads back to the same values.
    pugi::xml_document doc;
    const QByteArray saved = settingsBytes(st);
    CFR_FUZZ_CHECK(xml::loadBytes(saved, path, doc).ok());
    fuzz::writeFile(path, saved);
    State again;
    again.Program_Dir = st.Program_Dir;
    const SettingsReadResult res2 = readSettings(again);
    CFR_FUZZ_CHECK(res2.found && !res2.malformed);
    CFR_FUZZ_CHECK(again.Internet == st.Internet && again.Check_Update == st.Check_Update
                   && again.Jump_Field == st.Jump_Field && again.Auto_Size == st.Auto_Size);
    // Texts come back as saved (a CR, only reachable through a character reference, is read
    // back as a line feed like any line end).
    auto lf = [](QString s) { return s.replace(QLatin1Char('\r'), QLatin1Char('\n')); };
    CFR_FUZZ_CHECK(lf(again.Project_Name) == lf(st.Project_Name));
    CFR_FUZZ_CHECK(lf(again.Last_IP_Address) == lf(st.Last_IP_Address));
    CFR_FUZZ_CHECK(lf(again.Language_Name) == lf(st.Language_Name));

    fuzz::removeFile(path + QStringLiteral(".broken"));
    return 0;
}
