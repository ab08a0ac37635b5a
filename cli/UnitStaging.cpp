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

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace cfr::cli {

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

UnitStaging::UnitStaging(const QString& outDir, bool force, std::optional<QByteArray> templateRules)
    : m_outDir(outDir),
      m_force(force),
      m_templateRules(std::move(templateRules)),
      m_dir(std::make_unique<QTemporaryDir>(QDir(outDir).filePath(QStringLiteral(".cfr4810-batch-XXXXXX"))))
{
}

UnitStaging::~UnitStaging() = default;

bool UnitStaging::isValid() const
{
    return m_dir->isValid();
}

QString UnitStaging::errorString() const
{
    return m_dir->errorString();
}

QStringList UnitStaging::provision(const Unit& u, int line)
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
    staging.Projects_Dir = m_dir->path();
    Project staged;
    const NewProjectResult made = createProject(staging, u.name, &staged);
    if (made != NewProjectResult::Created)
        return {Txt(newProjectMessage(made))};

    QStringList why = writeStaged(staged, u);
    // The new folder arrives locked, so that releasing the lock releases it and nobody else's.
    QString error;
    if (why.isEmpty() && lock.isLocked() && !lock.carryInto(staged.Project_Dir, &error))
        why << error;
    if (why.isEmpty()) {
        const QString moved = moveIntoPlace(staged.Project_Dir, target, line);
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
    if (m_templateRules && !saveFileAtomically(staged.ruleFile, *m_templateRules, staged.Project_Dir, &error))
        return {error};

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

QString UnitStaging::moveIntoPlace(const QString& staged, const QString& target, int line) const
{
    const QFileInfo t(target);
    if (!t.exists() && !t.isSymLink())
        return QDir().rename(staged, target) ? QString() : QStringLiteral("cannot move the finished folder to %1").arg(native(target));
    if (!m_force)
        return Txt(newProjectMessage(NewProjectResult::AlreadyExists));
    if (t.isSymLink() || !t.isDir())
        return QStringLiteral("%1 (%2 is not a plain folder and is never replaced)").arg(Txt(newProjectMessage(NewProjectResult::AlreadyExists)), native(target));
    // The old folder goes aside only now that the new one is complete, and comes back if the
    // new one cannot take its place.
    const QString aside = QDir(m_dir->path()).filePath(QStringLiteral("replaced-line-%1").arg(line));
    if (!QDir().rename(target, aside))
        return QStringLiteral("cannot move the existing folder %1 aside").arg(native(target));
    if (!QDir().rename(staged, target)) {
        QDir().rename(aside, target);
        return QStringLiteral("cannot move the finished folder to %1; the existing one was kept").arg(native(target));
    }
    QDir(aside).removeRecursively();
    return QString();
}

} // namespace cfr::cli
