#include "cli/UnitStaging.h"

#include "base/FolderLock.h"
#include "base/Project.h"
#include "base/Projects.h"
#include "base/SafeSave.h"
#include "base/Workspace.h"
#include "image/ImageCompiler.h"
#include "rules/PayloadCheck.h"
#include "rules/RuleCheck.h"
#include "rules/RuleTexts.h"
#include "text/TextTable.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

namespace cfr::cli {

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

const QString WorkingPrefix = QStringLiteral(".cfr4810-batch-");
// Inside a working folder: the lock of the run that made it, the units being built, and where
// an existing unit folder waits while the new one takes its place, each under its own name.
const QString OwnerFile = QStringLiteral("owner.lock");
const QString UnitsFolder = QStringLiteral("units");
const QString ReplacedFolder = QStringLiteral("replaced");
// Seconds after which a lock file that names no process counts as left behind.
constexpr qint64 UnreadableLockAge = 60;

// The lock of a working folder's run; only the process's death makes it stale, never its age.
std::unique_ptr<QLockFile> ownerLock(const QString& workingDir)
{
    auto lock = std::make_unique<QLockFile>(QDir(workingDir).filePath(OwnerFile));
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

UnitStaging::UnitStaging(const QString& outDir, bool force, std::optional<QByteArray> templateRules)
    : m_outDir(outDir),
      m_force(force),
      m_templateRules(std::move(templateRules)),
      m_dir(std::make_unique<QTemporaryDir>(QDir(outDir).filePath(WorkingPrefix + QStringLiteral("XXXXXX"))))
{
    if (!m_dir->isValid())
        return;
    m_owner = ownerLock(m_dir->path());
    if (!m_owner->tryLock(0))
        m_error = QStringLiteral("cannot lock the working folder %1").arg(native(m_dir->path()));
    else if (!QDir(m_dir->path()).mkdir(UnitsFolder) || !QDir(m_dir->path()).mkdir(ReplacedFolder))
        m_error = QStringLiteral("cannot make folders in the working folder %1").arg(native(m_dir->path()));
}

UnitStaging::~UnitStaging()
{
    if (m_owner)
        m_owner->unlock();
}

bool UnitStaging::isValid() const
{
    return m_dir->isValid() && m_error.isEmpty();
}

QString UnitStaging::errorString() const
{
    return m_dir->isValid() ? m_error : m_dir->errorString();
}

namespace {

// The working folders in outDir (links to folders are never ours and never followed).
QFileInfoList workingFolders(const QString& outDir)
{
    QFileInfoList found = QDir(outDir).entryInfoList({WorkingPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    found.removeIf([](const QFileInfo& f) { return f.isSymLink(); });
    return found;
}

// The lock of a working folder, taken when its run no longer goes; null, with *pid the
// process of the run, when it still goes.
std::unique_ptr<QLockFile> takeOver(const QString& workingDir, qint64* pid)
{
    std::unique_ptr<QLockFile> owner = ownerLock(workingDir);
    if (owner->tryLock(0))
        return owner;
    QString host, app;
    // A lock that names no process (its run stopped while writing it) is stale once old.
    if (!owner->getLockInfo(pid, &host, &app)
        && QFileInfo(QDir(workingDir).filePath(OwnerFile)).lastModified().secsTo(QDateTime::currentDateTime()) > UnreadableLockAge
        && owner->removeStaleLockFile() && owner->tryLock(0))
        return owner;
    return nullptr;
}

} // namespace

QString UnitStaging::path() const
{
    return m_dir->path();
}

QStringList UnitStaging::runningRuns(const QString& outDir, const QString& except)
{
    QStringList running;
    for (const QFileInfo& w : workingFolders(outDir)) {
        if (!except.isEmpty() && w.fileName() == QFileInfo(except).fileName())
            continue;
        qint64 pid = 0;
        if (!takeOver(w.filePath(), &pid))
            running << QStringLiteral("process %1 (working folder %2)").arg(QString::number(pid), native(w.filePath()));
    }
    return running;
}

QStringList UnitStaging::clearLeftovers(const QString& outDir)
{
    QStringList report;
    const QDir out(outDir);
    for (const QFileInfo& w : workingFolders(outDir)) {
        qint64 pid = 0;
        const std::unique_ptr<QLockFile> owner = takeOver(w.filePath(), &pid);
        if (!owner)
            continue; // its run still goes
        const QDir replaced(QDir(w.filePath()).filePath(ReplacedFolder));
        for (const QFileInfo& old : replaced.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            const QString target = out.filePath(old.fileName());
            const QFileInfo t(target);
            if (old.isSymLink() || t.exists() || t.isSymLink())
                continue; // the replacement got into place: the old folder goes with the rest
            // The run stopped between its two renames: its new folder was complete and listed.
            const QString fresh = QDir(w.filePath()).filePath(UnitsFolder + QLatin1Char('/') + old.fileName());
            if (QFileInfo(fresh).isDir() && QDir().rename(fresh, target))
                report << QStringLiteral("Put the new unit folder %1 in place, as an interrupted run had listed it").arg(native(target));
            else if (QDir().rename(old.filePath(), target))
                report << QStringLiteral("Put the unit folder %1 back, which an interrupted run had set aside").arg(native(target));
        }
        if (QDir(w.filePath()).removeRecursively())
            report << QStringLiteral("Removed the working folder %1 left by an interrupted run").arg(native(w.filePath()));
        else
            report << QStringLiteral("Cannot remove the working folder %1 left by an interrupted run").arg(native(w.filePath()));
    }
    return report;
}

QStringList UnitStaging::provision(const Unit& u, const std::function<QString(const QString& stagedDir)>& beforeMove)
{
    // A unit folder that --force replaces is locked until its replacement is in place; one that
    // a window edits, a compile writes or another run replaces (they hold its lock) is left alone.
    const QString target = QDir(m_outDir).filePath(u.name);
    const QFileInfo existing(target);
    FolderLock lock(target);
    if (m_force && existing.isDir() && !existing.isSymLink() && lock.tryLock() == FolderLock::Outcome::HeldElsewhere)
        return {configurationInUse(lock, QStringLiteral("it was not replaced"))};

    // The folder as the new-configuration dialog makes it, in the working folder.
    Workspace staging;
    staging.Projects_Dir = QDir(m_dir->path()).filePath(UnitsFolder);
    Project staged;
    const NewProjectResult made = createProject(staging, u.name, &staged);
    if (made != NewProjectResult::Created)
        return {Txt(newProjectMessage(made))};

    QStringList why = writeStaged(staged, u);
    // The new folder arrives locked, so that releasing the lock releases it and nobody else's.
    FileError error;
    if (why.isEmpty() && lock.isLocked() && !lock.carryInto(staged.Project_Dir, &error))
        why << fileErrorText(error);
    if (why.isEmpty() && beforeMove) {
        const QString refused = beforeMove(staged.Project_Dir);
        if (!refused.isEmpty())
            why << refused;
    }
    if (why.isEmpty()) {
        const QString moved = moveIntoPlace(staged.Project_Dir, target);
        if (!moved.isEmpty())
            why << moved;
    }
    if (!why.isEmpty())
        QDir(staged.Project_Dir).removeRecursively();
    return why;
}

QStringList UnitStaging::writeStaged(const Project& staged, const Unit& u) const
{
    QString error;
    if (!saveParGen(staged.parGenFile, u.values, &error))
        return {error};
    FileError notWritten;
    if (m_templateRules && !saveFileAtomically(staged.ruleFile, *m_templateRules, staged.Project_Dir, &notWritten))
        return {fileErrorText(notWritten)};

    // The rule editor's data check and the payload check of the device update, on the files as written.
    QStringList why;
    for (const CheckFailure& f : checkRuleFile(staged.ruleFile, staged.parGenFile))
        why << QStringLiteral("LoRaWAN_SetAccess.xml: %1").arg(f.message);
    // Named after the unit's own folder, not the working copy that is gone.
    const auto asUnit = [&](QString text) { return text.replace(native(staged.Project_Dir), native(QDir(m_outDir).filePath(u.name))); };
    QString detail;
    if (!Check_Config_LoraWAN(staged.parGenFile, staged.ruleFile, &detail)) {
        why << Txt(payloadtext::RuleTooLong);
        if (!detail.isEmpty())
            why << asUnit(detail);
    }
    if (!why.isEmpty())
        return why;

    const CompileResult c = compileProject(staged.Project_Dir);
    if (!c.ok)
        return {asUnit(c.error)};
    return {};
}

QString UnitStaging::moveIntoPlace(const QString& staged, const QString& target) const
{
    const QFileInfo t(target);
    if (!t.exists() && !t.isSymLink())
        return QDir().rename(staged, target) ? QString() : QStringLiteral("cannot move the finished folder to %1").arg(native(target));
    if (!m_force)
        return Txt(newProjectMessage(NewProjectResult::AlreadyExists));
    if (t.isSymLink() || !t.isDir())
        return QStringLiteral("%1 (%2 is not a plain folder and is never replaced)").arg(Txt(newProjectMessage(NewProjectResult::AlreadyExists)), native(target));
    // The old folder goes aside only now that the new one is complete, and comes back if the
    // new one cannot take its place. It waits under its own name, so that a later run can put
    // one of the two in place should this one stop between the two renames.
    const QString aside = QDir(m_dir->path()).filePath(ReplacedFolder + QLatin1Char('/') + t.fileName());
    if (QFileInfo::exists(aside) || !QDir().rename(target, aside))
        return QStringLiteral("cannot move the existing folder %1 aside").arg(native(target));
    if (!QDir().rename(staged, target)) {
        QDir().rename(aside, target);
        return QStringLiteral("cannot move the finished folder to %1; the existing one was kept").arg(native(target));
    }
    QDir(aside).removeRecursively();
    return QString();
}

} // namespace cfr::cli
